// Text forms of the KDR7 enumerations. The tables are transcribed from the
// SDK's enumeration definitions; each is sorted by value.
#include "kdr7enumstrings.h"

#include "kdr7utils.h"

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <iterator>

namespace {

// One table row: the numeric key and two texts for it. `ident` is the enumerator's source
// spelling, `compact` the short form for reports. Both point at string literals, so a row owns
// nothing and Ident can hand its pointer straight to a caller. Find does a binary search on
// `value`, so a new row has to go in at its ascending position; one placed out of order could be
// missed and could hide its neighbours as well.
struct EnumText {
    uint32_t value;
    const char * ident;
    const char * compact;
};

// clang-format off
const EnumText kChannel[] = {
    {0u, "KDR7_CHANNEL1", "Ch1"},
    {1u, "KDR7_CHANNEL2", "Ch2"},
    {2u, "KDR7_CHANNEL3", "Ch3"},
    {3u, "KDR7_CHANNEL4", "Ch4"},
    {4u, "KDR7_CHANNEL5", "Ch5"},
    {5u, "KDR7_CHANNEL6", "Ch6"},
    {6u, "KDR7_CHANNEL7", "Ch7"},
    {7u, "KDR7_CHANNEL8", "Ch8"},
    {8u, "KDR7_CHANNEL_INVALID", "n/a"},
};

const EnumText kAudioRate[] = {
    {0u, "KDR7_AUDIO_48K", "48 kHz"},
    {1u, "KDR7_AUDIO_96K", "96 kHz"},
    {2u, "KDR7_AUDIO_192K", "192 kHz"},
    {3u, "KDR7_AUDIO_RATE_INVALID", "???"},
};

const EnumText kAudioBufferSize[] = {
    {0u, "KDR7_AUDIO_BUFFER_STANDARD", "1MB"},
    {1u, "KDR7_AUDIO_BUFFER_BIG", "4MB"},
    {2u, "KDR7_MAX_NUM_AudioBufferSizes", "???"},
};

const EnumText kAudioLoopBack[] = {
    {0u, "KDR7_AUDIO_LOOPBACK_OFF", "Off"},
    {1u, "KDR7_AUDIO_LOOPBACK_ON", "On"},
};

const EnumText kEmbeddedAudioClock[] = {
    {0u, "KDR7_EMBEDDED_AUDIO_CLOCK_REFERENCE", "from device reference"},
    {1u, "KDR7_EMBEDDED_AUDIO_CLOCK_VIDEO_INPUT", "from video input"},
    {2u, "KDR7_EMBEDDED_AUDIO_CLOCK_INVALID", "???"},
};

// The keys jump from 2 to 255, so this table cannot be indexed by value. A value of 100 makes the
// search stop at the row for 255, and the equality test in Find then rejects it. The support log
// prints the identifier form on its task mode line.
const EnumText kTaskMode[] = {
    {0u, "KDR7_DISABLE_TASKS", "Disabled"},
    {1u, "KDR7_STANDARD_TASKS", "Standard"},
    {2u, "KDR7_OEM_TASKS", "OEM"},
    {255u, "KDR7_TASK_MODE_INVALID", "??"},
};

// The keys follow the enumeration, not the connector numbers: the first timecodes of SDI 1 to 4
// are 1 to 4, but those of SDI 5 to 8 are 9 to 12, with LTC entries between them. The support log
// uses the compact text as a row label in a field of ten characters, which the longest ones, such
// as SDI1-VITC2, fill exactly. A longer label would push that row out of line.
const EnumText kTCIndex[] = {
    {0u, "KDR7_TCINDEX_DEFAULT", "DEFAULT"},
    {1u, "KDR7_TCINDEX_SDI1", "SDI1-VITC"},
    {2u, "KDR7_TCINDEX_SDI2", "SDI2-VITC"},
    {3u, "KDR7_TCINDEX_SDI3", "SDI3-VITC"},
    {4u, "KDR7_TCINDEX_SDI4", "SDI4-VITC"},
    {5u, "KDR7_TCINDEX_SDI1_LTC", "SDI1-LTC"},
    {6u, "KDR7_TCINDEX_SDI2_LTC", "SDI2-LTC"},
    {7u, "KDR7_TCINDEX_LTC1", "LTC1"},
    {8u, "KDR7_TCINDEX_LTC2", "LTC2"},
    {9u, "KDR7_TCINDEX_SDI5", "SDI5-VITC"},
    {10u, "KDR7_TCINDEX_SDI6", "SDI6-VITC"},
    {11u, "KDR7_TCINDEX_SDI7", "SDI7-VITC"},
    {12u, "KDR7_TCINDEX_SDI8", "SDI8-VITC"},
    {13u, "KDR7_TCINDEX_SDI3_LTC", "SDI3-LTC"},
    {14u, "KDR7_TCINDEX_SDI4_LTC", "SDI4-LTC"},
    {15u, "KDR7_TCINDEX_SDI5_LTC", "SDI5-LTC"},
    {16u, "KDR7_TCINDEX_SDI6_LTC", "SDI6-LTC"},
    {17u, "KDR7_TCINDEX_SDI7_LTC", "SDI7-LTC"},
    {18u, "KDR7_TCINDEX_SDI8_LTC", "SDI8-LTC"},
    {19u, "KDR7_TCINDEX_SDI1_2", "SDI1-VITC2"},
    {20u, "KDR7_TCINDEX_SDI2_2", "SDI2-VITC2"},
    {21u, "KDR7_TCINDEX_SDI3_2", "SDI3-VITC2"},
    {22u, "KDR7_TCINDEX_SDI4_2", "SDI4-VITC2"},
    {23u, "KDR7_TCINDEX_SDI5_2", "SDI5-VITC2"},
    {24u, "KDR7_TCINDEX_SDI6_2", "SDI6-VITC2"},
    {25u, "KDR7_TCINDEX_SDI7_2", "SDI7-VITC2"},
    {26u, "KDR7_TCINDEX_SDI8_2", "SDI8-VITC2"},
    {27u, "KDR7_TCINDEX_INVALID", ""},
};

// The keys do not rise with the size: 3 is 16MB but 4 is 6MB, and sizes from 6MB upward that are
// missing among the first four follow from there. Comparing two of these values therefore says
// nothing about which frame is larger.
const EnumText kFramesize[] = {
    {0u, "KDR7_FRAMESIZE_2MB", "2MB"},
    {1u, "KDR7_FRAMESIZE_4MB", "4MB"},
    {2u, "KDR7_FRAMESIZE_8MB", "8MB"},
    {3u, "KDR7_FRAMESIZE_16MB", "16MB"},
    {4u, "KDR7_FRAMESIZE_6MB", "6MB"},
    {5u, "KDR7_FRAMESIZE_10MB", "10MB"},
    {6u, "KDR7_FRAMESIZE_12MB", "12MB"},
    {7u, "KDR7_FRAMESIZE_14MB", "14MB"},
    {8u, "KDR7_FRAMESIZE_18MB", "18MB"},
    {9u, "KDR7_FRAMESIZE_20MB", "20MB"},
    {10u, "KDR7_FRAMESIZE_22MB", "22MB"},
    {11u, "KDR7_FRAMESIZE_24MB", "24MB"},
    {12u, "KDR7_FRAMESIZE_26MB", "26MB"},
    {13u, "KDR7_FRAMESIZE_28MB", "28MB"},
    {14u, "KDR7_FRAMESIZE_30MB", "30MB"},
    {15u, "KDR7_FRAMESIZE_32MB", "32MB"},
    {16u, "KDR7_FRAMESIZE_INVALID", ""},
};

// The identifiers speak of display and capture while the compact texts say Output and Input. Value
// 0 is the output side, so a mode that was left at zero reads as a valid output mode and not as an
// invalid one.
const EnumText kMode[] = {
    {0u, "KDR7_MODE_DISPLAY", "Output"},
    {1u, "KDR7_MODE_CAPTURE", "Input"},
    {2u, "KDR7_MODE_INVALID", ""},
};

// Three modes and a named invalid row at 3. A value from 4 upward has no row, so it prints the
// catch-all text of Text and not the invalid identifier.
const EnumText kVANCMode[] = {
    {0u, "KDR7_VANCMODE_OFF", "off"},
    {1u, "KDR7_VANCMODE_TALL", "tall"},
    {2u, "KDR7_VANCMODE_TALLER", "taller"},
    {3u, "KDR7_VANCMODE_INVALID", ""},
};

// Foreground on and foreground off are not neighbours: they are 0 and 3, with mix and split
// between them. The compact texts shorten them to FGOn and FGOff.
const EnumText kMixerKeyerMode[] = {
    {0u, "KDR7MIXERMODE_FOREGROUND_ON", "FGOn"},
    {1u, "KDR7MIXERMODE_MIX", "Mix"},
    {2u, "KDR7MIXERMODE_SPLIT", "Split"},
    {3u, "KDR7MIXERMODE_FOREGROUND_OFF", "FGOff"},
    {4u, "KDR7MIXERMODE_INVALID", ""},
};

// Describes how a mixer input is treated, and is separate from the mixer's mode in
// kMixerKeyerMode. The key ranges overlap, so looking up a value in the wrong table yields a
// plausible but false text: 1 is Shaped here and Mix there.
const EnumText kMixerInputControl[] = {
    {0u, "KDR7MIXERINPUTCONTROL_FULLRASTER", "FullRaster"},
    {1u, "KDR7MIXERINPUTCONTROL_SHAPED", "Shaped"},
    {2u, "KDR7MIXERINPUTCONTROL_UNSHAPED", "Unshaped"},
    {3u, "KDR7MIXERINPUTCONTROL_INVALID", ""},
};

// Off is value 1, not 0. A value of zero stands for LegalSDI, so code that treats these values as
// a flag would read them the wrong way round.
const EnumText kVideoLimiting[] = {
    {0u, "KDR7_VIDEOLIMITING_LEGALSDI", "LegalSDI"},
    {1u, "KDR7_VIDEOLIMITING_OFF", "Off"},
    {2u, "KDR7_VIDEOLIMITING_LEGALBROADCAST", "LegalBroadcast"},
    {3u, "KDR7_VIDEOLIMITING_INVALID", ""},
};

// Value 0 means that no breakout is attached and has a text of its own, None. There is no invalid
// row, so a value of 9 or more takes the catch-all text.
const EnumText kBreakoutType[] = {
    {0u, "KDR7_BreakoutNone", "None"},
    {1u, "KDR7_BreakoutCableXLR", "XLR"},
    {2u, "KDR7_BreakoutCableBNC", "BNC"},
    {3u, "KDR7_MBox", "MBox"},
    {4u, "KDR7_MLBox", "MLBox"},
    {5u, "KDR7_M3Box", "M3Box"},
    {6u, "KDR7_MUlqBox", "MUlqBox"},
    {7u, "KDR7_MUlvoPlusBox", "MUlvoPlusBox"},
    {8u, "KDR7_M3GBox", "M3GBox"},
};

// Four single regions are numbered 0 to 3, and the row for all of them sits at 65535, the largest
// 16-bit value. It stays last to keep the keys ascending; a further region belongs before it.
const EnumText kAncDataRgn[] = {
    {0u, "KDR7_AncRgn_Field1", "AncF1"},
    {1u, "KDR7_AncRgn_Field2", "AncF2"},
    {2u, "KDR7_AncRgn_MonField1", "MonAncF1"},
    {3u, "KDR7_AncRgn_MonField2", "MonAncF2"},
    {65535u, "KDR7_AncRgn_All", "AncAll"},
};

// The bytes \xC3\x97 are the UTF-8 form of the multiplication sign. The literal is split after
// them because a hexadecimal escape takes in every hex digit that follows: unsplit, the 3 of "4x3"
// would become part of the escape. These texts are longer in bytes than on screen, 15 against 14
// characters for the 4 by 3 pillar box, which matters to padding done by byte count.
const EnumText kUpConvertMode[] = {
    {0u, "KDR7_UpConvertAnamorphic", "Anamorphic"},
    {1u, "KDR7_UpConvertPillarbox4x3", "4\xC3\x97""3 Pillar Box"},
    {2u, "KDR7_UpConvertZoom14x9", "Zoomed 14\xC3\x97""9"},
    {3u, "KDR7_UpConvertZoomLetterbox", "Zoomed Letterbox"},
    {4u, "KDR7_UpConvertZoomWide", "Zoomed Wide"},
};

// Uses the same split literal as kUpConvertMode for the multiplication sign, since 9 is a hex
// digit too. Similar modes have other numbers here: anamorphic is 2, but 0 for up-conversion.
const EnumText kDownConvertMode[] = {
    {0u, "KDR7_DownConvertLetterbox", "Letterbox"},
    {1u, "KDR7_DownConvertCrop", "Cropped"},
    {2u, "KDR7_DownConvertAnamorphic", "Anamorphic"},
    {3u, "KDR7_DownConvert14x9", "Zoomed 14\xC3\x97""9"},
};

// Here the 14 by 9 text stands without the word Zoomed that the up and down conversion tables put
// before it. The key is 4, and pass-through, which converts nothing, comes last at 5.
const EnumText kIsoConvertMode[] = {
    {0u, "KDR7_IsoLetterBox", "Letterbox"},
    {1u, "KDR7_IsoHCrop", "Horiz Cropped"},
    {2u, "KDR7_IsoPillarBox", "Pillar Box"},
    {3u, "KDR7_IsoVCrop", "Vert Cropped"},
    {4u, "KDR7_Iso14x9", "14\xC3\x97""9"},
    {5u, "KDR7_IsoPassThrough", "Pass-Through"},
};

// The value is an index and not the number of bits: 1 means 10-bit. There is no invalid row, so 3
// and above take the catch-all text.
const EnumText kHDMIBitDepth[] = {
    {0u, "KDR7_HDMI8Bit", "8-bit"},
    {1u, "KDR7_HDMI10Bit", "10-bit"},
    {2u, "KDR7_HDMI12Bit", "12-bit"},
};

// The value is not the channel count: 0 stands for two channels and 1 for eight, which the compact
// texts spell out as 2-chl and 8-chl.
const EnumText kHDMIAudioChannels[] = {
    {0u, "KDR7_HDMIAudio2Channels", "2-chl"},
    {1u, "KDR7_HDMIAudio8Channels", "8-chl"},
};

// Zero is HDMI and one is DVI. As in the other two-state HDMI tables there is no invalid row.
const EnumText kHDMIProtocol[] = {
    {0u, "KDR7_HDMIProtocolHDMI", "HDMI"},
    {1u, "KDR7_HDMIProtocolDVI", "DVI"},
};

// Zero is the SMPTE range, so a field that was never set reads as SMPTE rather than as full range.
const EnumText kHDMIRange[] = {
    {0u, "KDR7_HDMIRangeSMPTE", "SMPTE"},
    {1u, "KDR7_HDMIRangeFull", "Full"},
};

// Zero leaves the choice to the automatic setting, and the two explicit colour spaces follow.
// KDR7HDMIColorSpaceToString thus reports Auto for that setting and cannot tell which colour space
// it results in.
const EnumText kHDMIColorSpace[] = {
    {0u, "KDR7_HDMIColorSpaceAuto", "Auto"},
    {1u, "KDR7_HDMIColorSpaceRGB", "RGB"},
    {2u, "KDR7_HDMIColorSpaceYCbCr", "YCbCr"},
};

// Two formats with no invalid row. A value of 2 or more is not reported as LPCM by default; it
// takes the catch-all text.
const EnumText kAudioFormat[] = {
    {0u, "KDR7_AUDIO_FORMAT_LPCM", "LPCM"},
    {1u, "KDR7_AUDIO_FORMAT_DOLBY", "Dolby"},
};

// Keys count from zero while the texts count from one: value 0 is SDI1 and value 7 is SDI8. The
// invalid row at 8 keeps the prefix and reads SDI?, so a compact report still shows which kind of
// input was meant.
const EnumText kEmbeddedAudioInput[] = {
    {0u, "KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_1", "SDI1"},
    {1u, "KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_2", "SDI2"},
    {2u, "KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_3", "SDI3"},
    {3u, "KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_4", "SDI4"},
    {4u, "KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_5", "SDI5"},
    {5u, "KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_6", "SDI6"},
    {6u, "KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_7", "SDI7"},
    {7u, "KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_8", "SDI8"},
    {8u, "KDR7_EMBEDDED_AUDIO_INPUT_INVALID", "SDI?"},
};

// An embedded source is value 0 and is shown as SDI in the compact form. Which SDI input feeds it
// is a separate value, covered by kEmbeddedAudioInput.
const EnumText kAudioSource[] = {
    {0u, "KDR7_AUDIO_EMBEDDED", "SDI"},
    {1u, "KDR7_AUDIO_AES", "AES"},
    {2u, "KDR7_AUDIO_ANALOG", "Analog"},
    {3u, "KDR7_AUDIO_HDMI", "HDMI"},
    {4u, "KDR7_AUDIO_MIC", "Mic"},
    {5u, "KDR7_AUDIO_SOURCE_INVALID", ""},
};

// The receiving ends of the routing matrix; the signals that can be connected to them are in
// kOutputCrosspoint. The keys run without a gap from 1 to 132, and 0 has no row here. The last
// key, 0xFFFFFFFF, is what -1 becomes as an unsigned 32-bit value, so it sorts last and the table
// stays in ascending order. At the end of the range FrameSync2 (131) comes before FrameSync1
// (132), so a widget's number cannot be worked out from the key.
const EnumText kInputCrosspoint[] = {
    {1u, "KDR7_XptFrameBuffer1Input", "FB 1"},
    {2u, "KDR7_XptFrameBuffer1DS2Input", "FB 1 B"},
    {3u, "KDR7_XptFrameBuffer2Input", "FB 2"},
    {4u, "KDR7_XptFrameBuffer2DS2Input", "FB 2 B"},
    {5u, "KDR7_XptFrameBuffer3Input", "FB 3"},
    {6u, "KDR7_XptFrameBuffer3DS2Input", "FB 3 B"},
    {7u, "KDR7_XptFrameBuffer4Input", "FB 4"},
    {8u, "KDR7_XptFrameBuffer4DS2Input", "FB 4 B"},
    {9u, "KDR7_XptFrameBuffer5Input", "FB 5"},
    {10u, "KDR7_XptFrameBuffer5DS2Input", "FB 5 B"},
    {11u, "KDR7_XptFrameBuffer6Input", "FB 6"},
    {12u, "KDR7_XptFrameBuffer6DS2Input", "FB 6 B"},
    {13u, "KDR7_XptFrameBuffer7Input", "FB 7"},
    {14u, "KDR7_XptFrameBuffer7DS2Input", "FB 7 B"},
    {15u, "KDR7_XptFrameBuffer8Input", "FB 8"},
    {16u, "KDR7_XptFrameBuffer8DS2Input", "FB 8 B"},
    {17u, "KDR7_XptCSC1VidInput", "CSC 1 Vid"},
    {18u, "KDR7_XptCSC1KeyInput", "CSC 1 Key"},
    {19u, "KDR7_XptCSC2VidInput", "CSC 2 Vid"},
    {20u, "KDR7_XptCSC2KeyInput", "CSC 2 Key"},
    {21u, "KDR7_XptCSC3VidInput", "CSC 3 Vid"},
    {22u, "KDR7_XptCSC3KeyInput", "CSC 3 Key"},
    {23u, "KDR7_XptCSC4VidInput", "CSC 4 Vid"},
    {24u, "KDR7_XptCSC4KeyInput", "CSC 4 Key"},
    {25u, "KDR7_XptCSC5VidInput", "CSC 5 Vid"},
    {26u, "KDR7_XptCSC5KeyInput", "CSC 5 Key"},
    {27u, "KDR7_XptCSC6VidInput", "CSC 6 Vid"},
    {28u, "KDR7_XptCSC6KeyInput", "CSC 6 Key"},
    {29u, "KDR7_XptCSC7VidInput", "CSC 7 Vid"},
    {30u, "KDR7_XptCSC7KeyInput", "CSC 7 Key"},
    {31u, "KDR7_XptCSC8VidInput", "CSC 8 Vid"},
    {32u, "KDR7_XptCSC8KeyInput", "CSC 8 Key"},
    {33u, "KDR7_XptLUT1Input", "LUT 1"},
    {34u, "KDR7_XptLUT2Input", "LUT 2"},
    {35u, "KDR7_XptLUT3Input", "LUT 3"},
    {36u, "KDR7_XptLUT4Input", "LUT 4"},
    {37u, "KDR7_XptLUT5Input", "LUT 5"},
    {38u, "KDR7_XptLUT6Input", "LUT 6"},
    {39u, "KDR7_XptLUT7Input", "LUT 7"},
    {40u, "KDR7_XptLUT8Input", "LUT 8"},
    {41u, "KDR7_XptMultiLinkOut1Input", "ML Out 1"},
    {42u, "KDR7_XptMultiLinkOut1InputDS2", "ML Out 1 DS2"},
    {43u, "KDR7_XptMultiLinkOut2Input", "ML Out 2"},
    {44u, "KDR7_XptMultiLinkOut2InputDS2", "ML Out 2 DS2"},
    {45u, "KDR7_XptSDIOut1Input", "SDI Out 1"},
    {46u, "KDR7_XptSDIOut1InputDS2", "SDI Out 1 DS2"},
    {47u, "KDR7_XptSDIOut2Input", "SDI Out 2"},
    {48u, "KDR7_XptSDIOut2InputDS2", "SDI Out 2 DS2"},
    {49u, "KDR7_XptSDIOut3Input", "SDI Out 3"},
    {50u, "KDR7_XptSDIOut3InputDS2", "SDI Out 3 DS2"},
    {51u, "KDR7_XptSDIOut4Input", "SDI Out 4"},
    {52u, "KDR7_XptSDIOut4InputDS2", "SDI Out 4 DS2"},
    {53u, "KDR7_XptSDIOut5Input", "SDI Out 5"},
    {54u, "KDR7_XptSDIOut5InputDS2", "SDI Out 5 DS2"},
    {55u, "KDR7_XptSDIOut6Input", "SDI Out 6"},
    {56u, "KDR7_XptSDIOut6InputDS2", "SDI Out 6 DS2"},
    {57u, "KDR7_XptSDIOut7Input", "SDI Out 7"},
    {58u, "KDR7_XptSDIOut7InputDS2", "SDI Out 7 DS2"},
    {59u, "KDR7_XptSDIOut8Input", "SDI Out 8"},
    {60u, "KDR7_XptSDIOut8InputDS2", "SDI Out 8 DS2"},
    {61u, "KDR7_XptDualLinkIn1Input", "DL In 1"},
    {62u, "KDR7_XptDualLinkIn1DSInput", "DL In 1 DS"},
    {63u, "KDR7_XptDualLinkIn2Input", "DL In 2"},
    {64u, "KDR7_XptDualLinkIn2DSInput", "DL In 2 DS"},
    {65u, "KDR7_XptDualLinkIn3Input", "DL In 3"},
    {66u, "KDR7_XptDualLinkIn3DSInput", "DL In 3 DS"},
    {67u, "KDR7_XptDualLinkIn4Input", "DL In 4"},
    {68u, "KDR7_XptDualLinkIn4DSInput", "DL In 4 DS"},
    {69u, "KDR7_XptDualLinkIn5Input", "DL In 5"},
    {70u, "KDR7_XptDualLinkIn5DSInput", "DL In 5 DS"},
    {71u, "KDR7_XptDualLinkIn6Input", "DL In 6"},
    {72u, "KDR7_XptDualLinkIn6DSInput", "DL In 6 DS"},
    {73u, "KDR7_XptDualLinkIn7Input", "DL In 7"},
    {74u, "KDR7_XptDualLinkIn7DSInput", "DL In 7 DS"},
    {75u, "KDR7_XptDualLinkIn8Input", "DL In 8"},
    {76u, "KDR7_XptDualLinkIn8DSInput", "DL In 8 DS"},
    {77u, "KDR7_XptDualLinkOut1Input", "DL Out 1"},
    {78u, "KDR7_XptDualLinkOut2Input", "DL Out 2"},
    {79u, "KDR7_XptDualLinkOut3Input", "DL Out 3"},
    {80u, "KDR7_XptDualLinkOut4Input", "DL Out 4"},
    {81u, "KDR7_XptDualLinkOut5Input", "DL Out 5"},
    {82u, "KDR7_XptDualLinkOut6Input", "DL Out 6"},
    {83u, "KDR7_XptDualLinkOut7Input", "DL Out 7"},
    {84u, "KDR7_XptDualLinkOut8Input", "DL Out 8"},
    {85u, "KDR7_XptMixer1BGKeyInput", "Mixer 1 BG Key"},
    {86u, "KDR7_XptMixer1BGVidInput", "Mixer 1 BG Vid"},
    {87u, "KDR7_XptMixer1FGKeyInput", "Mixer 1 FG Key"},
    {88u, "KDR7_XptMixer1FGVidInput", "Mixer 1 FG Vid"},
    {89u, "KDR7_XptMixer2BGKeyInput", "Mixer 2 BG Key"},
    {90u, "KDR7_XptMixer2BGVidInput", "Mixer 2 BG Vid"},
    {91u, "KDR7_XptMixer2FGKeyInput", "Mixer 2 FG Key"},
    {92u, "KDR7_XptMixer2FGVidInput", "Mixer 2 FG Vid"},
    {93u, "KDR7_XptMixer3BGKeyInput", "Mixer 3 BG Key"},
    {94u, "KDR7_XptMixer3BGVidInput", "Mixer 3 BG Vid"},
    {95u, "KDR7_XptMixer3FGKeyInput", "Mixer 3 FG Key"},
    {96u, "KDR7_XptMixer3FGVidInput", "Mixer 3 FG Vid"},
    {97u, "KDR7_XptMixer4BGKeyInput", "Mixer 4 BG Key"},
    {98u, "KDR7_XptMixer4BGVidInput", "Mixer 4 BG Vid"},
    {99u, "KDR7_XptMixer4FGKeyInput", "Mixer 4 FG Key"},
    {100u, "KDR7_XptMixer4FGVidInput", "Mixer 4 FG Vid"},
    {101u, "KDR7_XptHDMIOutInput", "HDMI Out"},
    {102u, "KDR7_XptHDMIOutQ2Input", "HDMI Out Q2"},
    {103u, "KDR7_XptHDMIOutQ3Input", "HDMI Out Q3"},
    {104u, "KDR7_XptHDMIOutQ4Input", "HDMI Out Q4"},
    {105u, "KDR7_Xpt4KDCQ1Input", "4K DownConv Q1"},
    {106u, "KDR7_Xpt4KDCQ2Input", "4K DownConv Q2"},
    {107u, "KDR7_Xpt4KDCQ3Input", "4K DownConv Q3"},
    {108u, "KDR7_Xpt4KDCQ4Input", "4K DownConv Q4"},
    {109u, "KDR7_Xpt425Mux1AInput", "425Mux 1A"},
    {110u, "KDR7_Xpt425Mux1BInput", "425Mux 1B"},
    {111u, "KDR7_Xpt425Mux2AInput", "425Mux 2A"},
    {112u, "KDR7_Xpt425Mux2BInput", "425Mux 2B"},
    {113u, "KDR7_Xpt425Mux3AInput", "425Mux 3A"},
    {114u, "KDR7_Xpt425Mux3BInput", "425Mux 3B"},
    {115u, "KDR7_Xpt425Mux4AInput", "425Mux 4A"},
    {116u, "KDR7_Xpt425Mux4BInput", "425Mux 4B"},
    {117u, "KDR7_XptAnalogOutInput", "Analog Out"},
    {118u, "KDR7_Xpt3DLUT1Input", "3D LUT 1"},
    {119u, "KDR7_XptAnalogOutCompositeOut", "Analog Composite Out"},
    {120u, "KDR7_XptStereoLeftInput", "Stereo Left"},
    {121u, "KDR7_XptStereoRightInput", "Stereo Right"},
    {122u, "KDR7_XptProAmpInput", "Pro Amp"},
    {123u, "KDR7_XptIICT1Input", "IICT1"},
    {124u, "KDR7_XptWaterMarker1Input", "Water Marker 1"},
    {125u, "KDR7_XptWaterMarker2Input", "Water Marker 2"},
    {126u, "KDR7_XptUpdateRegister", "Update Register"},
    {127u, "KDR7_XptOEInput", "OE"},
    {128u, "KDR7_XptCompressionModInput", "Compression Module"},
    {129u, "KDR7_XptConversionModInput", "Conversion Module"},
    {130u, "KDR7_XptCSC1KeyFromInput2", "CSC 1 Key From In 2"},
    {131u, "KDR7_XptFrameSync2Input", "FrameSync2"},
    {132u, "KDR7_XptFrameSync1Input", "FrameSync1"},
    {0xFFFFFFFFu, "KDR7_INPUT_CROSSPOINT_INVALID", "???"},
};

// The signal sources of the routing matrix. The keys have gaps, for example at 3, 13 and 40 to 43,
// which is why a lookup must test for equality after the search: a value of 3 lands on the row of
// 4. A source that has both colour forms appears twice, as with FB 1 at 8 for YUV and 136 for RGB,
// or CSC 1 Vid at 5 and 133, in both cases 128 apart. The DS2 outputs of the dual-link inputs run
// from 256 to 263 and so do not fit in eight bits.
const EnumText kOutputCrosspoint[] = {
    {0u, "KDR7_XptBlack", "Black"},
    {1u, "KDR7_XptSDIIn1", "SDI In 1"},
    {2u, "KDR7_XptSDIIn2", "SDI In 2"},
    {4u, "KDR7_XptLUT1YUV", "LUT 1 YUV"},
    {5u, "KDR7_XptCSC1VidYUV", "CSC 1 Vid YUV"},
    {6u, "KDR7_XptConversionModule", "Conversion Module"},
    {7u, "KDR7_XptCompressionModule", "Compression Module"},
    {8u, "KDR7_XptFrameBuffer1YUV", "FB 1 YUV"},
    {9u, "KDR7_XptFrameSync1YUV", "FrameSync 1 YUV"},
    {10u, "KDR7_XptFrameSync2YUV", "FrameSync 2 YUV"},
    {11u, "KDR7_XptDuallinkOut1", "DL Out 1"},
    {12u, "KDR7_XptAlphaOut", "Alpha Out"},
    {14u, "KDR7_XptCSC1KeyYUV", "CSC 1 Key YUV"},
    {15u, "KDR7_XptFrameBuffer2YUV", "FB 2 YUV"},
    {16u, "KDR7_XptCSC2VidYUV", "CSC 2 Vid YUV"},
    {17u, "KDR7_XptCSC2KeyYUV", "CSC 2 Key YUV"},
    {18u, "KDR7_XptMixer1VidYUV", "Mixer 1 Vid YUV"},
    {19u, "KDR7_XptMixer1KeyYUV", "Mixer 1 Key YUV"},
    {20u, "KDR7_XptMultiLinkOut1DS1", "Multi-Link Out 1 DS1"},
    {21u, "KDR7_XptMultiLinkOut1DS2", "Multi-Link Out 1 DS2"},
    {22u, "KDR7_XptAnalogIn", "Analog In"},
    {23u, "KDR7_XptHDMIIn1", "HDMI In 1"},
    {24u, "KDR7_XptMultiLinkOut1DS3", "Multi-Link Out 1 DS3"},
    {25u, "KDR7_XptMultiLinkOut1DS4", "Multi-Link Out 1 DS4"},
    {26u, "KDR7_XptMultiLinkOut2DS1", "Multi-Link Out 2 DS1"},
    {27u, "KDR7_XptMultiLinkOut2DS2", "Multi-Link Out 2 DS2"},
    {28u, "KDR7_XptDuallinkOut2", "DL Out 2"},
    {29u, "KDR7_XptTestPatternYUV", "Test Pattern YUV"},
    {30u, "KDR7_XptSDIIn1DS2", "SDI In 1 DS2"},
    {31u, "KDR7_XptSDIIn2DS2", "SDI In 2 DS2"},
    {32u, "KDR7_XptMixer2VidYUV", "Mixer 2 Vid YUV"},
    {33u, "KDR7_XptMixer2KeyYUV", "Mixer 2 Key YUV"},
    {34u, "KDR7_XptOEOutYUV", "OE Out YUV"},
    {35u, "KDR7_XptStereoCompressorOut", "Stereo Compressor Out"},
    {36u, "KDR7_XptFrameBuffer3YUV", "FB 3 YUV"},
    {37u, "KDR7_XptFrameBuffer4YUV", "FB 4 YUV"},
    {38u, "KDR7_XptDuallinkOut1DS2", "DL Out 1 DS2"},
    {39u, "KDR7_XptDuallinkOut2DS2", "DL Out 2 DS2"},
    {44u, "KDR7_XptCSC5VidYUV", "CSC 5 Vid YUV"},
    {45u, "KDR7_XptCSC5KeyYUV", "CSC 5 Key YUV"},
    {46u, "KDR7_XptMultiLinkOut2DS3", "Multi-Link Out 2 DS3"},
    {47u, "KDR7_XptMultiLinkOut2DS4", "Multi-Link Out 2 DS4"},
    {48u, "KDR7_XptSDIIn3", "SDI In 3"},
    {49u, "KDR7_XptSDIIn4", "SDI In 4"},
    {50u, "KDR7_XptSDIIn3DS2", "SDI In 3 DS2"},
    {51u, "KDR7_XptSDIIn4DS2", "SDI In 4 DS2"},
    {54u, "KDR7_XptDuallinkOut3", "DL Out 3"},
    {55u, "KDR7_XptDuallinkOut3DS2", "DL Out 3 DS2"},
    {56u, "KDR7_XptDuallinkOut4", "DL Out 4"},
    {57u, "KDR7_XptDuallinkOut4DS2", "DL Out 4 DS2"},
    {58u, "KDR7_XptCSC3VidYUV", "CSC 3 Vid YUV"},
    {59u, "KDR7_XptCSC3KeyYUV", "CSC 3 Key YUV"},
    {60u, "KDR7_XptCSC4VidYUV", "CSC 4 Vid YUV"},
    {61u, "KDR7_XptCSC4KeyYUV", "CSC 4 Key YUV"},
    {62u, "KDR7_XptDuallinkOut5", "DL Out 5"},
    {63u, "KDR7_XptDuallinkOut5DS2", "DL Out 5 DS2"},
    {64u, "KDR7_Xpt3DLUT1YUV", "3D LUT 1 YUV"},
    {65u, "KDR7_XptHDMIIn1Q2", "HDMI In 1 Q2"},
    {66u, "KDR7_XptHDMIIn1Q3", "HDMI In 1 Q3"},
    {67u, "KDR7_XptHDMIIn1Q4", "HDMI In 1 Q4"},
    {68u, "KDR7_Xpt4KDownConverterOut", "4K DownConv Out"},
    {69u, "KDR7_XptSDIIn5", "SDI In 5"},
    {70u, "KDR7_XptSDIIn6", "SDI In 6"},
    {71u, "KDR7_XptSDIIn5DS2", "SDI In 5 DS2"},
    {72u, "KDR7_XptSDIIn6DS2", "SDI In 6 DS2"},
    {73u, "KDR7_XptSDIIn7", "SDI In 7"},
    {74u, "KDR7_XptSDIIn8", "SDI In 8"},
    {75u, "KDR7_XptSDIIn7DS2", "SDI In 7 DS2"},
    {76u, "KDR7_XptSDIIn8DS2", "SDI In 8 DS2"},
    {81u, "KDR7_XptFrameBuffer5YUV", "FB 5 YUV"},
    {82u, "KDR7_XptFrameBuffer6YUV", "FB 6 YUV"},
    {83u, "KDR7_XptFrameBuffer7YUV", "FB 7 YUV"},
    {84u, "KDR7_XptFrameBuffer8YUV", "FB 8 YUV"},
    {85u, "KDR7_XptMixer3VidYUV", "Mixer 3 Vid YUV"},
    {86u, "KDR7_XptMixer3KeyYUV", "Mixer 3 Key YUV"},
    {87u, "KDR7_XptMixer4VidYUV", "Mixer 4 Vid YUV"},
    {88u, "KDR7_XptMixer4KeyYUV", "Mixer 4 Key YUV"},
    {89u, "KDR7_XptCSC6VidYUV", "CSC 6 Vid YUV"},
    {90u, "KDR7_XptCSC6KeyYUV", "CSC 6 Key YUV"},
    {91u, "KDR7_XptCSC7VidYUV", "CSC 7 Vid YUV"},
    {92u, "KDR7_XptCSC7KeyYUV", "CSC 7 Key YUV"},
    {93u, "KDR7_XptCSC8VidYUV", "CSC 8 Vid YUV"},
    {94u, "KDR7_XptCSC8KeyYUV", "CSC 8 Key YUV"},
    {98u, "KDR7_XptDuallinkOut6", "DL Out 6"},
    {99u, "KDR7_XptDuallinkOut6DS2", "DL Out 6 DS2"},
    {100u, "KDR7_XptDuallinkOut7", "DL Out 7"},
    {101u, "KDR7_XptDuallinkOut7DS2", "DL Out 7 DS2"},
    {102u, "KDR7_XptDuallinkOut8", "DL Out 8"},
    {103u, "KDR7_XptDuallinkOut8DS2", "DL Out 8 DS2"},
    {104u, "KDR7_Xpt425Mux1AYUV", "425Mux 1a YUV"},
    {105u, "KDR7_Xpt425Mux1BYUV", "425Mux 1b YUV"},
    {106u, "KDR7_Xpt425Mux2AYUV", "425Mux 2a YUV"},
    {107u, "KDR7_Xpt425Mux2BYUV", "425Mux 2b YUV"},
    {108u, "KDR7_Xpt425Mux3AYUV", "425Mux 3a YUV"},
    {109u, "KDR7_Xpt425Mux3BYUV", "425Mux 3b YUV"},
    {110u, "KDR7_Xpt425Mux4AYUV", "425Mux 4a YUV"},
    {111u, "KDR7_Xpt425Mux4BYUV", "425Mux 4b YUV"},
    {112u, "KDR7_XptFrameBuffer1_DS2YUV", "FB 1 DS2 YUV"},
    {113u, "KDR7_XptFrameBuffer2_DS2YUV", "FB 2 DS2 YUV"},
    {114u, "KDR7_XptFrameBuffer3_DS2YUV", "FB 3 DS2 YUV"},
    {115u, "KDR7_XptFrameBuffer4_DS2YUV", "FB 4 DS2 YUV"},
    {116u, "KDR7_XptFrameBuffer5_DS2YUV", "FB 5 DS2 YUV"},
    {117u, "KDR7_XptFrameBuffer6_DS2YUV", "FB 6 DS2 YUV"},
    {118u, "KDR7_XptFrameBuffer7_DS2YUV", "FB 7 DS2 YUV"},
    {119u, "KDR7_XptFrameBuffer8_DS2YUV", "FB 8 DS2 YUV"},
    {120u, "KDR7_XptHDMIIn2", "HDMI In 2"},
    {121u, "KDR7_XptHDMIIn2Q2", "HDMI In 2 Q2"},
    {122u, "KDR7_XptHDMIIn2Q3", "HDMI In 2 Q3"},
    {123u, "KDR7_XptHDMIIn2Q4", "HDMI In 2 Q4"},
    {124u, "KDR7_XptHDMIIn3", "HDMI In 3"},
    {125u, "KDR7_XptHDMIIn4", "HDMI In 4"},
    {131u, "KDR7_XptDuallinkIn1", "DL In 1"},
    {132u, "KDR7_XptLUT1Out", "LUT 1"},
    {133u, "KDR7_XptCSC1VidRGB", "CSC 1 Vid RGB"},
    {136u, "KDR7_XptFrameBuffer1RGB", "FB 1 RGB"},
    {137u, "KDR7_XptFrameSync1RGB", "FrameSync 1 RGB"},
    {138u, "KDR7_XptFrameSync2RGB", "FrameSync 2 RGB"},
    {141u, "KDR7_XptLUT2Out", "LUT 2"},
    {143u, "KDR7_XptFrameBuffer2RGB", "FB 2 RGB"},
    {144u, "KDR7_XptCSC2VidRGB", "CSC 2 Vid RGB"},
    {146u, "KDR7_XptMixer1VidRGB", "Mixer 1 Vid RGB"},
    {148u, "KDR7_XptWaterMarkerRGB", "WaterMarker 1 RGB"},
    {149u, "KDR7_XptIICTRGB", "IICT RGB"},
    {151u, "KDR7_XptHDMIIn1RGB", "HDMI In 1 RGB"},
    {154u, "KDR7_XptWaterMarker2RGB", "WaterMarker 2 RGB"},
    {155u, "KDR7_XptIICT2RGB", "IICT 2 RGB"},
    {160u, "KDR7_XptMixer2VidRGB", "Mixer 2 Vid RGB"},
    {162u, "KDR7_XptOEOutRGB", "OE Out RGB"},
    {164u, "KDR7_XptFrameBuffer3RGB", "FB 3 RGB"},
    {165u, "KDR7_XptFrameBuffer4RGB", "FB 4 RGB"},
    {168u, "KDR7_XptDuallinkIn2", "DL In 2"},
    {169u, "KDR7_XptLUT3Out", "LUT 3"},
    {170u, "KDR7_XptLUT4Out", "LUT 4"},
    {171u, "KDR7_XptLUT5Out", "LUT 5"},
    {172u, "KDR7_XptCSC5VidRGB", "CSC 5 Vid RGB"},
    {180u, "KDR7_XptDuallinkIn3", "DL In 3"},
    {181u, "KDR7_XptDuallinkIn4", "DL In 4"},
    {186u, "KDR7_XptCSC3VidRGB", "CSC 3 Vid RGB"},
    {188u, "KDR7_XptCSC4VidRGB", "CSC 4 Vid RGB"},
    {192u, "KDR7_Xpt3DLUT1RGB", "3D LUT 1 RGB"},
    {193u, "KDR7_XptHDMIIn1Q2RGB", "HDMI In 1 Q2 RGB"},
    {194u, "KDR7_XptHDMIIn1Q3RGB", "HDMI In 1 Q3 RGB"},
    {195u, "KDR7_XptHDMIIn1Q4RGB", "HDMI In 1 Q4 RGB"},
    {196u, "KDR7_Xpt4KDownConverterOutRGB", "4K DownConv Out RGB"},
    {205u, "KDR7_XptDuallinkIn5", "DL In 5"},
    {206u, "KDR7_XptDuallinkIn6", "DL In 6"},
    {207u, "KDR7_XptDuallinkIn7", "DL In 7"},
    {208u, "KDR7_XptDuallinkIn8", "DL In 8"},
    {209u, "KDR7_XptFrameBuffer5RGB", "FB 5 RGB"},
    {210u, "KDR7_XptFrameBuffer6RGB", "FB 6 RGB"},
    {211u, "KDR7_XptFrameBuffer7RGB", "FB 7 RGB"},
    {212u, "KDR7_XptFrameBuffer8RGB", "FB 8 RGB"},
    {213u, "KDR7_XptMixer3VidRGB", "Mixer 3 Vid RGB"},
    {215u, "KDR7_XptMixer4VidRGB", "Mixer 4 Vid RGB"},
    {217u, "KDR7_XptCSC6VidRGB", "CSC 6 Vid RGB"},
    {219u, "KDR7_XptCSC7VidRGB", "CSC 7 Vid RGB"},
    {221u, "KDR7_XptCSC8VidRGB", "CSC 8 Vid RGB"},
    {223u, "KDR7_XptLUT6Out", "LUT 6"},
    {224u, "KDR7_XptLUT7Out", "LUT 7"},
    {225u, "KDR7_XptLUT8Out", "LUT 8"},
    {232u, "KDR7_Xpt425Mux1ARGB", "425Mux 1a RGB"},
    {233u, "KDR7_Xpt425Mux1BRGB", "425Mux 1b RGB"},
    {234u, "KDR7_Xpt425Mux2ARGB", "425Mux 2a RGB"},
    {235u, "KDR7_Xpt425Mux2BRGB", "425Mux 2b RGB"},
    {236u, "KDR7_Xpt425Mux3ARGB", "425Mux 3a RGB"},
    {237u, "KDR7_Xpt425Mux3BRGB", "425Mux 3b RGB"},
    {238u, "KDR7_Xpt425Mux4ARGB", "425Mux 4a RGB"},
    {239u, "KDR7_Xpt425Mux4BRGB", "425Mux 4b RGB"},
    {240u, "KDR7_XptFrameBuffer1_DS2RGB", "FB 1 DS2 RGB"},
    {241u, "KDR7_XptFrameBuffer2_DS2RGB", "FB 2 DS2 RGB"},
    {242u, "KDR7_XptFrameBuffer3_DS2RGB", "FB 3 DS2 RGB"},
    {243u, "KDR7_XptFrameBuffer4_DS2RGB", "FB 4 DS2 RGB"},
    {244u, "KDR7_XptFrameBuffer5_DS2RGB", "FB 5 DS2 RGB"},
    {245u, "KDR7_XptFrameBuffer6_DS2RGB", "FB 6 DS2 RGB"},
    {246u, "KDR7_XptFrameBuffer7_DS2RGB", "FB 7 DS2 RGB"},
    {247u, "KDR7_XptFrameBuffer8_DS2RGB", "FB 8 DS2 RGB"},
    {248u, "KDR7_XptHDMIIn2RGB", "HDMI In 2 RGB"},
    {249u, "KDR7_XptHDMIIn2Q2RGB", "HDMI In 2 Q2 RGB"},
    {250u, "KDR7_XptHDMIIn2Q3RGB", "HDMI In 2 Q3 RGB"},
    {251u, "KDR7_XptHDMIIn2Q4RGB", "HDMI In 2 Q4 RGB"},
    {252u, "KDR7_XptHDMIIn3RGB", "HDMI In 3 RGB"},
    {253u, "KDR7_XptHDMIIn4RGB", "HDMI In 4 RGB"},
    {255u, "KDR7_XptRuntimeCalc", "Runtime Calc"},
    {256u, "KDR7_XptDuallinkIn1DS2", "DL In 1 DS2"},
    {257u, "KDR7_XptDuallinkIn2DS2", "DL In 2 DS2"},
    {258u, "KDR7_XptDuallinkIn3DS2", "DL In 3 DS2"},
    {259u, "KDR7_XptDuallinkIn4DS2", "DL In 4 DS2"},
    {260u, "KDR7_XptDuallinkIn5DS2", "DL In 5 DS2"},
    {261u, "KDR7_XptDuallinkIn6DS2", "DL In 6 DS2"},
    {262u, "KDR7_XptDuallinkIn7DS2", "DL In 7 DS2"},
    {263u, "KDR7_XptDuallinkIn8DS2", "DL In 8 DS2"},
};

const EnumText kWidgetID[] = {
    {0u, "KDR7_WgtFrameBuffer1", "FB1"},
    {1u, "KDR7_WgtFrameBuffer2", "FB2"},
    {2u, "KDR7_WgtFrameBuffer3", "FB3"},
    {3u, "KDR7_WgtFrameBuffer4", "FB4"},
    {4u, "KDR7_WgtCSC1", "CSC1"},
    {5u, "KDR7_WgtCSC2", "CSC2"},
    {6u, "KDR7_WgtLUT1", "LUT1"},
    {7u, "KDR7_WgtLUT2", "LUT2"},
    {8u, "KDR7_WgtFrameSync1", "FS1"},
    {9u, "KDR7_WgtFrameSync2", "FS2"},
    {10u, "KDR7_WgtSDIIn1", "SDIIn1"},
    {11u, "KDR7_WgtSDIIn2", "SDIIn2"},
    {12u, "KDR7_Wgt3GSDIIn1", "3GSDIIn1"},
    {13u, "KDR7_Wgt3GSDIIn2", "3GSDIIn2"},
    {14u, "KDR7_Wgt3GSDIIn3", "3GSDIIn3"},
    {15u, "KDR7_Wgt3GSDIIn4", "3GSDIIn4"},
    {16u, "KDR7_WgtSDIOut1", "SDIOut1"},
    {17u, "KDR7_WgtSDIOut2", "SDIOut2"},
    {18u, "KDR7_WgtSDIOut3", "SDIOut3"},
    {19u, "KDR7_WgtSDIOut4", "SDIOut4"},
    {20u, "KDR7_Wgt3GSDIOut1", "3GSDIOut1"},
    {21u, "KDR7_Wgt3GSDIOut2", "3GSDIOut2"},
    {22u, "KDR7_Wgt3GSDIOut3", "3GSDIOut3"},
    {23u, "KDR7_Wgt3GSDIOut4", "3GSDIOut4"},
    {24u, "KDR7_WgtDualLinkIn1", "DLIn1"},
    {25u, "KDR7_WgtDualLinkV2In1", "DLv2In1"},
    {26u, "KDR7_WgtDualLinkV2In2", "DLv2In2"},
    {27u, "KDR7_WgtDualLinkOut1", "DLOut1"},
    {28u, "KDR7_WgtDualLinkOut2", "DLOut2"},
    {29u, "KDR7_WgtDualLinkV2Out1", "DLv2Out1"},
    {30u, "KDR7_WgtDualLinkV2Out2", "DLv2Out2"},
    {31u, "KDR7_WgtAnalogIn1", "AnlgIn1"},
    {32u, "KDR7_WgtAnalogOut1", "AnlgOut1"},
    {33u, "KDR7_WgtAnalogCompositeOut1", "AnlgCompOut1"},
    {34u, "KDR7_WgtHDMIIn1", "HDMIIn1"},
    {35u, "KDR7_WgtHDMIOut1", "HDMIOut1"},
    {36u, "KDR7_WgtUpDownConverter1", "UDC1"},
    {37u, "KDR7_WgtUpDownConverter2", "UDC2"},
    {38u, "KDR7_WgtMixer1", "Mixer1"},
    {39u, "KDR7_WgtCompression1", "Compress1"},
    {40u, "KDR7_WgtProcAmp1", "ProcAmp1"},
    {41u, "KDR7_WgtWaterMarker1", "WaterMrkr1"},
    {42u, "KDR7_WgtWaterMarker2", "WaterMrkr2"},
    {43u, "KDR7_WgtIICT1", "IICT1"},
    {44u, "KDR7_WgtIICT2", "IICT2"},
    {45u, "KDR7_WgtTestPattern1", "TestPat1"},
    {46u, "KDR7_WgtGenLock", "GenLock"},
    {47u, "KDR7_WgtDCIMixer1", "DCIMixer1"},
    {48u, "KDR7_WgtMixer2", "Mixer2"},
    {49u, "KDR7_WgtStereoCompressor", "StereoComp"},
    {50u, "KDR7_WgtLUT3", "LUT3"},
    {51u, "KDR7_WgtLUT4", "LUT4"},
    {52u, "KDR7_WgtDualLinkV2In3", "DLv2In3"},
    {53u, "KDR7_WgtDualLinkV2In4", "DLv2In4"},
    {54u, "KDR7_WgtDualLinkV2Out3", "DLv2Out3"},
    {55u, "KDR7_WgtDualLinkV2Out4", "DLv2Out4"},
    {56u, "KDR7_WgtCSC3", "CSC3"},
    {57u, "KDR7_WgtCSC4", "CSC4"},
    {58u, "KDR7_WgtHDMIIn1v2", "HDMIv2In1"},
    {59u, "KDR7_WgtHDMIOut1v2", "HDMIv2Out1"},
    {60u, "KDR7_WgtSDIMonOut1", "SDIMonOut1"},
    {61u, "KDR7_WgtCSC5", "CSC5"},
    {62u, "KDR7_WgtLUT5", "LUT5"},
    {63u, "KDR7_WgtDualLinkV2Out5", "DLv2Out5"},
    {64u, "KDR7_Wgt4KDownConverter", "4KDC"},
    {65u, "KDR7_Wgt3GSDIIn5", "3GSDIIn5"},
    {66u, "KDR7_Wgt3GSDIIn6", "3GSDIIn6"},
    {67u, "KDR7_Wgt3GSDIIn7", "3GSDIIn7"},
    {68u, "KDR7_Wgt3GSDIIn8", "3GSDIIn8"},
    {69u, "KDR7_Wgt3GSDIOut5", "3GSDIOut5"},
    {70u, "KDR7_Wgt3GSDIOut6", "3GSDIOut6"},
    {71u, "KDR7_Wgt3GSDIOut7", "3GSDIOut7"},
    {72u, "KDR7_Wgt3GSDIOut8", "3GSDIOut8"},
    {73u, "KDR7_WgtDualLinkV2In5", "DLv2In5"},
    {74u, "KDR7_WgtDualLinkV2In6", "DLv2In6"},
    {75u, "KDR7_WgtDualLinkV2In7", "DLv2In7"},
    {76u, "KDR7_WgtDualLinkV2In8", "DLv2In8"},
    {77u, "KDR7_WgtDualLinkV2Out6", "DLv2Out6"},
    {78u, "KDR7_WgtDualLinkV2Out7", "DLv2Out7"},
    {79u, "KDR7_WgtDualLinkV2Out8", "DLv2Out8"},
    {80u, "KDR7_WgtCSC6", "CSC6"},
    {81u, "KDR7_WgtCSC7", "CSC7"},
    {82u, "KDR7_WgtCSC8", "CSC8"},
    {83u, "KDR7_WgtLUT6", "LUT6"},
    {84u, "KDR7_WgtLUT7", "LUT7"},
    {85u, "KDR7_WgtLUT8", "LUT8"},
    {86u, "KDR7_WgtMixer3", "Mixer3"},
    {87u, "KDR7_WgtMixer4", "Mixer4"},
    {88u, "KDR7_WgtFrameBuffer5", "FB5"},
    {89u, "KDR7_WgtFrameBuffer6", "FB6"},
    {90u, "KDR7_WgtFrameBuffer7", "FB7"},
    {91u, "KDR7_WgtFrameBuffer8", "FB8"},
    {92u, "KDR7_WgtHDMIIn1v3", "HDMIv3In1"},
    {93u, "KDR7_WgtHDMIOut1v3", "HDMIv3Out1"},
    {94u, "KDR7_Wgt425Mux1", "425Mux1"},
    {95u, "KDR7_Wgt425Mux2", "425Mux2"},
    {96u, "KDR7_Wgt425Mux3", "425Mux3"},
    {97u, "KDR7_Wgt425Mux4", "425Mux4"},
    {98u, "KDR7_Wgt12GSDIIn1", "12GSDIIn1"},
    {99u, "KDR7_Wgt12GSDIIn2", "12GSDIIn2"},
    {100u, "KDR7_Wgt12GSDIIn3", "12GSDIIn3"},
    {101u, "KDR7_Wgt12GSDIIn4", "12GSDIIn4"},
    {102u, "KDR7_Wgt12GSDIOut1", "12GSDIOut1"},
    {103u, "KDR7_Wgt12GSDIOut2", "12GSDIOut2"},
    {104u, "KDR7_Wgt12GSDIOut3", "12GSDIOut3"},
    {105u, "KDR7_Wgt12GSDIOut4", "12GSDIOut4"},
    {106u, "KDR7_WgtHDMIIn1v4", "HDMIv4In1"},
    {107u, "KDR7_WgtHDMIIn2v4", "HDMIv4In2"},
    {108u, "KDR7_WgtHDMIIn3v4", "HDMIv4In3"},
    {109u, "KDR7_WgtHDMIIn4v4", "HDMIv4In4"},
    {110u, "KDR7_WgtHDMIOut1v4", "HDMIv4Out1"},
    {111u, "KDR7_WgtHDMIOut1v5", "HDMIv5Out1"},
    {112u, "KDR7_WgtMultiLinkOut1", "MultiLinkOut1"},
    {113u, "KDR7_Wgt3DLUT1", "3DLUT1"},
    {114u, "KDR7_WgtMultiLinkOut2", "MultiLinkOut2"},
    {115u, "KDR7_WgtOE1", "OE1"},
    {116u, "???", "???"},
};

const EnumText kWidgetType[] = {
    {0u, "KDR7WidgetType_FrameStore", "FrameStore"},
    {1u, "KDR7WidgetType_CSC", "CSC"},
    {2u, "KDR7WidgetType_LUT", "LUT"},
    {3u, "KDR7WidgetType_FrameSync", "FrameSync"},
    {4u, "KDR7WidgetType_SDIIn", "SDI Input"},
    {5u, "KDR7WidgetType_SDIIn3G", "SDI Input 3G"},
    {6u, "KDR7WidgetType_SDIOut", "SDI Output"},
    {7u, "KDR7WidgetType_SDIOut3G", "SDI Output 3G"},
    {8u, "KDR7WidgetType_SDIMonOut", "SDI Monitor Output"},
    {9u, "KDR7WidgetType_DualLinkV1In", "DualLink Input V1"},
    {10u, "KDR7WidgetType_DualLinkV2In", "DualLink Input V2"},
    {11u, "KDR7WidgetType_DualLinkV1Out", "DualLink Output V1"},
    {12u, "KDR7WidgetType_DualLinkV2Out", "DualLink Output V2"},
    {13u, "KDR7WidgetType_AnalogIn", "Analog Input"},
    {14u, "KDR7WidgetType_AnalogOut", "Analog Output"},
    {15u, "KDR7WidgetType_AnalogCompositeOut", "Analog Composite Output"},
    {16u, "KDR7WidgetType_HDMIInV1", "HDMI Input V1"},
    {17u, "KDR7WidgetType_HDMIInV2", "HDMI Input V2"},
    {18u, "KDR7WidgetType_HDMIInV3", "HDMI Input V3"},
    {19u, "KDR7WidgetType_HDMIInV4", "HDMI Input V4"},
    {20u, "KDR7WidgetType_UpDownConverter", "Up-Down Converter"},
    {21u, "KDR7WidgetType_Mixer", "Mixer"},
    {22u, "KDR7WidgetType_DCIMixer", "DCI Mixer"},
    {23u, "KDR7WidgetType_Compression", "Compression"},
    {24u, "KDR7WidgetType_StereoCompressor", "Stereo Compressor"},
    {25u, "KDR7WidgetType_ProcAmp", "Proc Amp"},
    {26u, "KDR7WidgetType_GenLock", "Genlock"},
    {27u, "KDR7WidgetType_4KDownConverter", "4K Down Converter"},
    {28u, "KDR7WidgetType_HDMIOutV1", "HDMI Output V1"},
    {29u, "KDR7WidgetType_HDMIOutV2", "HDMI Output V2"},
    {30u, "KDR7WidgetType_HDMIOutV3", "HDMI Output V3"},
    {31u, "KDR7WidgetType_HDMIOutV4", "HDMI Output V4"},
    {32u, "KDR7WidgetType_HDMIOutV5", "HDMI Output V5"},
    {33u, "KDR7WidgetType_SMPTE425Mux", "SMPTE 425 Mux"},
    {34u, "KDR7WidgetType_SDIIn12G", "SDI Input 12G"},
    {35u, "KDR7WidgetType_SDIOut12G", "SDI Output 12G"},
    {36u, "KDR7WidgetType_MultiLinkOut", "Multi-Link Output"},
    {37u, "KDR7WidgetType_LUT3D", "3D LUT"},
    {38u, "KDR7WidgetType_OE", "OE"},
    {39u, "KDR7WidgetType_WaterMarker", "Watermarker"},
    {40u, "KDR7WidgetType_IICT", "IICT"},
    {41u, "KDR7WidgetType_TestPattern", "Test Pattern"},
    {42u, "???", "???"},
};

// The compact text separates scan types that the identifier leaves open: KDR7_STANDARD_1080 is
// 1080i, and the progressive one is a row of its own at 4. The high frame rate rasters at 10 and
// 11 are also separate from the plain UHD and 4K rows at 8 and 9, so a test for UHD has to
// consider more than one value.
const EnumText kStandard[] = {
    {0u, "KDR7_STANDARD_1080", "1080i"},
    {1u, "KDR7_STANDARD_720", "720p"},
    {2u, "KDR7_STANDARD_525", "525i"},
    {3u, "KDR7_STANDARD_625", "625i"},
    {4u, "KDR7_STANDARD_1080p", "1080p"},
    {5u, "KDR7_STANDARD_2K", "2K"},
    {6u, "KDR7_STANDARD_2Kx1080p", "2K1080p"},
    {7u, "KDR7_STANDARD_2Kx1080i", "2K1080i"},
    {8u, "KDR7_STANDARD_3840x2160p", "UHD"},
    {9u, "KDR7_STANDARD_4096x2160p", "4K"},
    {10u, "KDR7_STANDARD_3840HFR", "UHD HFR"},
    {11u, "KDR7_STANDARD_4096HFR", "4K HFR"},
    {12u, "KDR7_STANDARD_7680", "UHD2"},
    {13u, "KDR7_STANDARD_8192", "8K"},
    {14u, "KDR7_STANDARD_3840i", "UHDsf"},
    {15u, "KDR7_STANDARD_4096i", "4Ksf"},
    {16u, "KDR7_STANDARD_INVALID", ""},
};

// The identifier describes the memory layout and the compact text is a short label for report
// columns. The support log right-aligns the label in thirteen characters; the longest here,
// YUV-P420-L10, has twelve and leaves one blank before it. Value 32 is the named invalid row and
// reads Unknown in the compact form.
const EnumText kFrameBufferFormat[] = {
    {0u, "KDR7_FBF_10BIT_YCBCR", "YUV-10"},
    {1u, "KDR7_FBF_8BIT_YCBCR", "YUV-8"},
    {2u, "KDR7_FBF_ARGB", "RGBA-8"},
    {3u, "KDR7_FBF_RGBA", "ARGB-8"},
    {4u, "KDR7_FBF_10BIT_RGB", "RGB-10"},
    {5u, "KDR7_FBF_8BIT_YCBCR_YUY2", "YUY2-8"},
    {6u, "KDR7_FBF_ABGR", "ABGR-8"},
    {7u, "KDR7_FBF_10BIT_DPX", "RGB-10DPX"},
    {8u, "KDR7_FBF_10BIT_YCBCR_DPX", "YUV-10DPX"},
    {9u, "KDR7_FBF_8BIT_DVCPRO", "DVCProHD"},
    {10u, "KDR7_FBF_8BIT_YCBCR_420PL3", "YUV-P420"},
    {11u, "KDR7_FBF_8BIT_HDV", "HDV"},
    {12u, "KDR7_FBF_24BIT_RGB", "RGB-8"},
    {13u, "KDR7_FBF_24BIT_BGR", "BGR-8"},
    {14u, "KDR7_FBF_10BIT_YCBCRA", "YUVA-10"},
    {15u, "KDR7_FBF_10BIT_DPX_LE", "RGB-10LDPX"},
    {16u, "KDR7_FBF_48BIT_RGB", "RGB-12"},
    {17u, "KDR7_FBF_12BIT_RGB_PACKED", "RGB-12P"},
    {18u, "KDR7_FBF_PRORES_DVCPRO", "ProRes-DVC"},
    {19u, "KDR7_FBF_PRORES_HDV", "ProRes-HDV"},
    {20u, "KDR7_FBF_10BIT_RGB_PACKED", "RGB-P10"},
    {21u, "KDR7_FBF_10BIT_ARGB", "ARGB-10"},
    {22u, "KDR7_FBF_16BIT_ARGB", "ARGB-16"},
    {23u, "KDR7_FBF_8BIT_YCBCR_422PL3", "YUV-P8"},
    {24u, "KDR7_FBF_10BIT_RAW_RGB", "RAW-RGB10"},
    {25u, "KDR7_FBF_10BIT_RAW_YCBCR", "RAW-YUV10"},
    {26u, "KDR7_FBF_10BIT_YCBCR_420PL3_LE", "YUV-P420-L10"},
    {27u, "KDR7_FBF_10BIT_YCBCR_422PL3_LE", "YUV-P-L10"},
    {28u, "KDR7_FBF_10BIT_YCBCR_420PL2", "YUV-P420-10"},
    {29u, "KDR7_FBF_10BIT_YCBCR_422PL2", "YUV-P-10"},
    {30u, "KDR7_FBF_8BIT_YCBCR_420PL2", "YUV-P420-8"},
    {31u, "KDR7_FBF_8BIT_YCBCR_422PL2", "YUV-P-8"},
    {32u, "KDR7_FBF_INVALID", "Unknown"},
};

// In rows 16 to 19 the identifier names four tiles and the compact text the whole picture: four
// tiles of 1920x1080, two across and two down, give 3840x2160. Heights such as 1114 or 1112 are
// separate geometries beside 1080. KDR7_FG_INVALID has no row here and is handled in
// KDR7FrameGeometryString.
const EnumText kFrameGeometry[] = {
    {0u, "KDR7_FG_1920x1080", "1920x1080"},
    {1u, "KDR7_FG_1280x720", "1280x720"},
    {2u, "KDR7_FG_720x486", "720x486"},
    {3u, "KDR7_FG_720x576", "720x576"},
    {4u, "KDR7_FG_1920x1114", "1920x1114"},
    {5u, "KDR7_FG_2048x1114", "2048x1114"},
    {6u, "KDR7_FG_720x508", "720x508"},
    {7u, "KDR7_FG_720x598", "720x598"},
    {8u, "KDR7_FG_1920x1112", "1920x1112"},
    {9u, "KDR7_FG_1280x740", "1280x740"},
    {10u, "KDR7_FG_2048x1080", "2048x1080"},
    {11u, "KDR7_FG_2048x1556", "2048x1556"},
    {12u, "KDR7_FG_2048x1588", "2048x1588"},
    {13u, "KDR7_FG_2048x1112", "2048x1112"},
    {14u, "KDR7_FG_720x514", "720x514"},
    {15u, "KDR7_FG_720x612", "720x612"},
    {16u, "KDR7_FG_4x1920x1080", "3840x2160"},
    {17u, "KDR7_FG_4x2048x1080", "4096x2160"},
    {18u, "KDR7_FG_4x3840x2160", "7680x4320"},
    {19u, "KDR7_FG_4x4096x2160", "8192x4320"},
};

// The digits in the identifier are hundredths of a frame per second: KDR7_FRAMERATE_2997 is 29.97.
// The keys do not follow the rate, since 50.00 is 8, between 23.98 and 48.00, so comparing two
// keys does not compare two speeds. KDR7_FRAMERATE_INVALID is not among the identifiers here;
// KDR7FrameRateString handles it.
const EnumText kFrameRate[] = {
    {0u, "KDR7_FRAMERATE_UNKNOWN", "Unknown"},
    {1u, "KDR7_FRAMERATE_6000", "60.00"},
    {2u, "KDR7_FRAMERATE_5994", "59.94"},
    {3u, "KDR7_FRAMERATE_3000", "30.00"},
    {4u, "KDR7_FRAMERATE_2997", "29.97"},
    {5u, "KDR7_FRAMERATE_2500", "25.00"},
    {6u, "KDR7_FRAMERATE_2400", "24.00"},
    {7u, "KDR7_FRAMERATE_2398", "23.98"},
    {8u, "KDR7_FRAMERATE_5000", "50.00"},
    {9u, "KDR7_FRAMERATE_4800", "48.00"},
    {10u, "KDR7_FRAMERATE_4795", "47.95"},
    {11u, "KDR7_FRAMERATE_12000", "120.00"},
    {12u, "KDR7_FRAMERATE_11988", "119.88"},
    {13u, "KDR7_FRAMERATE_1500", "15.00"},
    {14u, "KDR7_FRAMERATE_1498", "14.98"},
    {15u, "KDR7_FRAMERATE_1900", "19.00"},
    {16u, "KDR7_FRAMERATE_1898", "18.98"},
    {17u, "KDR7_FRAMERATE_1800", "18.00"},
    {18u, "KDR7_FRAMERATE_1798", "17.98"},
};

// SDI inputs begin at 5, after one analog and four HDMI inputs, so SDI input n has the value n +
// 4: SDI3 is 7. kOutputDestination uses another offset, and a value must not be carried over from
// one table to the other.
const EnumText kInputSource[] = {
    {0u, "KDR7_INPUTSOURCE_ANALOG1", "Analog1"},
    {1u, "KDR7_INPUTSOURCE_HDMI1", "HDMI1"},
    {2u, "KDR7_INPUTSOURCE_HDMI2", "HDMI2"},
    {3u, "KDR7_INPUTSOURCE_HDMI3", "HDMI3"},
    {4u, "KDR7_INPUTSOURCE_HDMI4", "HDMI4"},
    {5u, "KDR7_INPUTSOURCE_SDI1", "SDI1"},
    {6u, "KDR7_INPUTSOURCE_SDI2", "SDI2"},
    {7u, "KDR7_INPUTSOURCE_SDI3", "SDI3"},
    {8u, "KDR7_INPUTSOURCE_SDI4", "SDI4"},
    {9u, "KDR7_INPUTSOURCE_SDI5", "SDI5"},
    {10u, "KDR7_INPUTSOURCE_SDI6", "SDI6"},
    {11u, "KDR7_INPUTSOURCE_SDI7", "SDI7"},
    {12u, "KDR7_INPUTSOURCE_SDI8", "SDI8"},
    {13u, "KDR7_INPUTSOURCE_INVALID", ""},
};

// SDI outputs begin at 2, so SDI output n has the value n + 1: SDI3 is 4. The last identifier is
// the number of destinations, which makes value 10 the end of the range and not a connector.
const EnumText kOutputDestination[] = {
    {0u, "KDR7_OUTPUTDESTINATION_ANALOG", "Analog"},
    {1u, "KDR7_OUTPUTDESTINATION_HDMI", "HDMI"},
    {2u, "KDR7_OUTPUTDESTINATION_SDI1", "SDI1"},
    {3u, "KDR7_OUTPUTDESTINATION_SDI2", "SDI2"},
    {4u, "KDR7_OUTPUTDESTINATION_SDI3", "SDI3"},
    {5u, "KDR7_OUTPUTDESTINATION_SDI4", "SDI4"},
    {6u, "KDR7_OUTPUTDESTINATION_SDI5", "SDI5"},
    {7u, "KDR7_OUTPUTDESTINATION_SDI6", "SDI6"},
    {8u, "KDR7_OUTPUTDESTINATION_SDI7", "SDI7"},
    {9u, "KDR7_OUTPUTDESTINATION_SDI8", "SDI8"},
    {10u, "KDR7_NUM_OUTPUTDESTINATIONS", ""},
};

// New sources were placed behind the existing ones, so related entries lie apart: SDI In 2 is 2
// but SDI In 3 is 6, and HDMI In 1 is 5 while HDMI In 2 is 16. Value 3, in the middle of the
// inputs, is the free-running reference. A range test cannot tell inputs from other sources.
const EnumText kReferenceSource[] = {
    {0u, "KDR7_REFERENCE_EXTERNAL", "Reference In"},
    {1u, "KDR7_REFERENCE_INPUT1", "SDI In 1"},
    {2u, "KDR7_REFERENCE_INPUT2", "SDI In 2"},
    {3u, "KDR7_REFERENCE_FREERUN", "Free Run"},
    {4u, "KDR7_REFERENCE_ANALOG_INPUT", "Analog In"},
    {5u, "KDR7_REFERENCE_HDMI_INPUT", "HDMI In 1"},
    {6u, "KDR7_REFERENCE_INPUT3", "SDI In 3"},
    {7u, "KDR7_REFERENCE_INPUT4", "SDI In 4"},
    {8u, "KDR7_REFERENCE_INPUT5", "SDI In 5"},
    {9u, "KDR7_REFERENCE_INPUT6", "SDI In 6"},
    {10u, "KDR7_REFERENCE_INPUT7", "SDI In 7"},
    {11u, "KDR7_REFERENCE_INPUT8", "SDI In 8"},
    {12u, "KDR7_REFERENCE_SFP1_PTP", "SFP 1 PTP"},
    {13u, "KDR7_REFERENCE_SFP1_PCR", "SFP 1 PCR"},
    {14u, "KDR7_REFERENCE_SFP2_PTP", "SFP 2 PTP"},
    {15u, "KDR7_REFERENCE_SFP2_PCR", "SFP 2 PCR"},
    {16u, "KDR7_REFERENCE_HDMI_INPUT2", "HDMI In 2"},
    {17u, "KDR7_REFERENCE_HDMI_INPUT3", "HDMI In 3"},
    {18u, "KDR7_REFERENCE_HDMI_INPUT4", "HDMI In 4"},
};

// The modes go from the finest synchronisation to none: field, frame, immediate. There is no
// invalid row, so 3 and above take the catch-all text.
const EnumText kRegisterWriteMode[] = {
    {0u, "KDR7_REGWRITE_SYNCTOFIELD", "Sync To Field"},
    {1u, "KDR7_REGWRITE_SYNCTOFRAME", "Sync To Frame"},
    {2u, "KDR7_REGWRITE_IMMEDIATE", "Immediate"},
};

const EnumText kVidProcMode[] = {
    {0u, "VIREROROVERUZVIDPROCMODE_MIX", "Mix"},
    {1u, "VIREROROVERUZVIDPROCMODE_HORZWIPE", "HWipe"},
    {2u, "VIREROROVERUZVIDPROCMODE_VERTWIPE", "VWipe"},
    {3u, "VIREROROVERUZVIDPROCMODE_KEY", "Key"},
    {4u, "VIREROROVERUZVIDPROCMODE_INVALID", "n/a"},
};

const EnumText kColorCorrectionMode[] = {
    {0u, "KDR7_CCMODE_OFF", "Off"},
    {1u, "KDR7_CCMODE_RGB", "RGB"},
    {2u, "KDR7_CCMODE_YCbCr", "YCbCr"},
    {3u, "KDR7_CCMODE_3WAY", "3way"},
    {4u, "KDR7_CCMODE_INVALID", "n/a"},
};

// The keys have gaps: nothing between 0 and 22, and no 25, 26, 34 or 48. A value in a gap prints
// (bad bitfile type), which differs from the texts of the two marker rows: 0 reads (Invalid) and
// 91, the count of types, reads (Illegal). A new type takes the place of 91, and the count row has
// to move up with the enumeration.
const EnumText kBitfileType[] = {
    {0u, "KDR7_BITFILE_TYPE_INVALID", "(Invalid)"},
    {22u, "KDR7_BITFILE_SABREL1_MAIN", "Sabrel1 Main"},
    {23u, "KDR7_BITFILE_SABREL22_MAIN", "Sabrel22 Main"},
    {24u, "KDR7_BITFILE_MIVO3G_MAIN", "Mivo 3G Main"},
    {27u, "KDR7_BITFILE_ULQ_MAIN", "Ulq Main"},
    {28u, "KDR7_BITFILE_QOEXPRESS_MAIN", "QoExpress Main"},
    {29u, "KDR7_BITFILE_SABREL3G_MAIN", "Sabrel3G Main"},
    {30u, "KDR7_BITFILE_MIVO3G_QUAD", "Mivo 3G Quad"},
    {31u, "KDR7_BITFILE_MIVOULVO_PLUS", "Mivo Ulvo+"},
    {32u, "KDR7_BITFILE_QOXT_MAIN", "QoXT Main"},
    {33u, "KDR7_BITFILE_SABREL24_MAIN", "Sabrel24 Main"},
    {35u, "KDR7_BITFILE_PLINK_MAIN", "Plinkdash Main"},
    {36u, "KDR7_BITFILE_ULQ_T_MAIN", "Ulq T Main"},
    {37u, "KDR7_BITFILE_QO4K_MAIN", "Qo4K Main"},
    {38u, "KDR7_BITFILE_QO4KUFC_MAIN", "Qo4K UFC"},
    {39u, "KDR7_BITFILE_MIVO4_MAIN", "Mivo4 Main"},
    {40u, "KDR7_BITFILE_MIVO4UFC_MAIN", "Mivo4 UFC"},
    {41u, "KDR7_BITFILE_SABREL88", "Sabrel88 Main"},
    {42u, "KDR7_BITFILE_SABREL44", "Sabrel44 Main"},
    {43u, "KDR7_BITFILE_SABRELHEVC", "Sabrel HEVC"},
    {44u, "KDR7_BITFILE_MIVOIP_2022", "MivoIP 2022"},
    {45u, "KDR7_BITFILE_MIVOIP_4CH_2SFP", "MivoIP 4CH 2SFP"},
    {46u, "KDR7_BITFILE_MIVOIP_1RX_1TX_1SFP_J2K", "MivoIP 1Rx 1Tx 1SFP J2K"},
    {47u, "KDR7_BITFILE_MIVOIP_2TX_1SFP_J2K", "MivoIP 2Tx 1SFP J2K"},
    {49u, "KDR7_BITFILE_MIVOIP_1RX_1TX_2110", "MivoIP 1Rx 1Tx 2110"},
    {50u, "KDR7_BITFILE_QO4KPLUS_MAIN", "Qo4K Plus"},
    {51u, "KDR7_BITFILE_QOIP_2022", "QoIP 2022"},
    {52u, "KDR7_BITFILE_QOIP_2110", "QoIP 2110"},
    {53u, "KDR7_BITFILE_MIVOIP_2110", "MivoIP 2110"},
    {54u, "KDR7_BITFILE_MIVO1", "Mivo1"},
    {55u, "KDR7_BITFILE_MIVOHDMI", "Mivo HDMI"},
    {56u, "KDR7_BITFILE_MIVO5_MAIN", "Mivo5"},
    {57u, "KDR7_BITFILE_MIVO5_8KMK_MAIN", "Mivo5 8KMK"},
    {58u, "KDR7_BITFILE_SABREL44_8KMK_MAIN", "Sabrel44 8KMK"},
    {59u, "KDR7_BITFILE_MIVO5_8K_MAIN", "Mivo5 8K"},
    {60u, "KDR7_BITFILE_SABREL44_8K_MAIN", "Sabrel44 8K"},
    {61u, "KDR7_BITFILE_PLINK_PRO_MAIN", "Plinkdash Pro Main"},
    {62u, "KDR7_BITFILE_MIVO5_2X4K_MAIN", "Mivo5 2x4K Main"},
    {63u, "KDR7_BITFILE_SABREL44_2X4K_MAIN", "Sabrel44 2x4K Main"},
    {64u, "KDR7_BITFILE_MIVO5_3DLUT_MAIN", "Mivo5 3D LUT Main"},
    {65u, "KDR7_BITFILE_SABREL44_PLNR_MAIN", "Sabrel44 Planar Main"},
    {66u, "KDR7_BITFILE_QOX3_MAIN", "QoX3 Main"},
    {67u, "KDR7_BITFILE_MIVO5_OE1_MAIN", "Mivo5 OE1 Main"},
    {68u, "KDR7_BITFILE_MIVO5_OE2_MAIN", "Mivo5 OE2 Main"},
    {69u, "KDR7_BITFILE_MIVO5_OE3_MAIN", "Mivo5 OE3 Main"},
    {70u, "KDR7_BITFILE_MIVO5_OE4_MAIN", "Mivo5 OE4 Main"},
    {71u, "KDR7_BITFILE_MIVO5_OE5_MAIN", "Mivo5 OE5 Main"},
    {72u, "KDR7_BITFILE_MIVO5_OE6_MAIN", "Mivo5 OE6 Main"},
    {73u, "KDR7_BITFILE_MIVO5_OE7_MAIN", "Mivo5 OE7 Main"},
    {74u, "KDR7_BITFILE_MIVO5_OE8_MAIN", "Mivo5 OE8 Main"},
    {75u, "KDR7_BITFILE_MIVO5_OE9_MAIN", "Mivo5 OE9 Main"},
    {76u, "KDR7_BITFILE_MIVO5_OE10_MAIN", "Mivo5 OE10 Main"},
    {77u, "KDR7_BITFILE_MIVO5_OE11_MAIN", "Mivo5 OE11 Main"},
    {78u, "KDR7_BITFILE_MIVO5_OE12_MAIN", "Mivo5 OE12 Main"},
    {79u, "KDR7_BITFILE_MIVOIP_2110_RGB12", "MivoIP 2110 RGB12"},
    {80u, "KDR7_BITFILE_QOIP_2110_RGB12", "QoIP 2110 RGB12"},
    {81u, "KDR7_BITFILE_VORN_OE1_MAIN", "VORN OE1 Main"},
    {82u, "KDR7_BITFILE_VORN_OE2_MAIN", "VORN OE2 Main"},
    {83u, "KDR7_BITFILE_VORN_OE3_MAIN", "VORN OE3 Main"},
    {84u, "KDR7_BITFILE_VORN_OE4_MAIN", "VORN OE4 Main"},
    {85u, "KDR7_BITFILE_VORN_OE5_MAIN", "VORN OE5 Main"},
    {86u, "KDR7_BITFILE_VORN_OE6_MAIN", "VORN OE6 Main"},
    {87u, "KDR7_BITFILE_VORN_OE7_MAIN", "VORN OE7 Main"},
    {88u, "KDR7_BITFILE_VORN_3DLUT_MAIN", "VORN 3DLUT Main"},
    {89u, "KDR7_BITFILE_MIVO5_8K_MV_TX_MAIN", "Mivo5 8K MV TX"},
    {90u, "KDR7_BITFILE_VORN_DIAGS_MAIN", "VORN DIAGS Main"},
    {91u, "KDR7_BITFILE_NUMBITFILETYPES", "(Illegal)"},
};

// Video format: identifier, display name (field-rate form), display name (frame-rate form).
struct VideoFormatText { uint32_t value; const char * ident; const char * name; const char * frameName; };
// Ascending, with wide gaps between groups: 31 is unused, 37 is followed by 64, and 121 by 200.
// `name` and `frameName` differ in only five rows, the interlaced formats 1, 2, 3, 32 and 33,
// where a frame is two fields: 1080i59.94 becomes 1080i29.97. Display names are not unique: 80 and
// 200 both read UHDsf23.98, the first being built from four 1920x1080 tiles and the second a
// single 3840x2160 raster. Where that difference matters, the identifier has to be used.
const VideoFormatText kVideoFormat[] = {
    {1u, "KDR7_FORMAT_1080i_5000", "1080i50", "1080i25"},
    {2u, "KDR7_FORMAT_1080i_5994", "1080i59.94", "1080i29.97"},
    {3u, "KDR7_FORMAT_1080i_6000", "1080i60", "1080i30"},
    {4u, "KDR7_FORMAT_720p_5994", "720p59.94", "720p59.94"},
    {5u, "KDR7_FORMAT_720p_6000", "720p60", "720p60"},
    {6u, "KDR7_FORMAT_1080psf_2398", "1080sf23.98", "1080sf23.98"},
    {7u, "KDR7_FORMAT_1080psf_2400", "1080sf24", "1080sf24"},
    {8u, "KDR7_FORMAT_1080p_2997", "1080p29.97", "1080p29.97"},
    {9u, "KDR7_FORMAT_1080p_3000", "1080p30", "1080p30"},
    {10u, "KDR7_FORMAT_1080p_2500", "1080p25", "1080p25"},
    {11u, "KDR7_FORMAT_1080p_2398", "1080p23.98", "1080p23.98"},
    {12u, "KDR7_FORMAT_1080p_2400", "1080p24", "1080p24"},
    {13u, "KDR7_FORMAT_1080p_2K_2398", "2Kp23.98", "2Kp23.98"},
    {14u, "KDR7_FORMAT_1080p_2K_2400", "2Kp24", "2Kp24"},
    {15u, "KDR7_FORMAT_1080psf_2K_2398", "2Ksf23.98", "2Ksf23.98"},
    {16u, "KDR7_FORMAT_1080psf_2K_2400", "2Ksf24", "2Ksf24"},
    {17u, "KDR7_FORMAT_720p_5000", "720p50", "720p50"},
    {18u, "KDR7_FORMAT_1080p_5000_B", "1080p50b", "1080p50b"},
    {19u, "KDR7_FORMAT_1080p_5994_B", "1080p59.94b", "1080p59.94b"},
    {20u, "KDR7_FORMAT_1080p_6000_B", "1080p60b", "1080p60b"},
    {21u, "KDR7_FORMAT_720p_2398", "720p23.98", "720p23.98"},
    {22u, "KDR7_FORMAT_720p_2500", "720p25", "720p25"},
    {23u, "KDR7_FORMAT_1080p_5000_A", "1080p50a", "1080p50a"},
    {24u, "KDR7_FORMAT_1080p_5994_A", "1080p59.94a", "1080p59.94a"},
    {25u, "KDR7_FORMAT_1080p_6000_A", "1080p60a", "1080p60a"},
    {26u, "KDR7_FORMAT_1080p_2K_2500", "2Kp25", "2Kp25"},
    {27u, "KDR7_FORMAT_1080psf_2K_2500", "2Ksf25", "2Ksf25"},
    {28u, "KDR7_FORMAT_1080psf_2500_2", "1080sf25", "1080sf25"},
    {29u, "KDR7_FORMAT_1080psf_2997_2", "1080sf29.97", "1080sf29.97"},
    {30u, "KDR7_FORMAT_1080psf_3000_2", "1080sf30", "1080sf30"},
    {32u, "KDR7_FORMAT_525_5994", "525i59.94", "525i29.97"},
    {33u, "KDR7_FORMAT_625_5000", "625i50", "625i25"},
    {34u, "KDR7_FORMAT_525_2398", "525i23.98", "525i23.98"},
    {35u, "KDR7_FORMAT_525_2400", "525i24", "525i24"},
    {36u, "KDR7_FORMAT_525psf_2997", "525sf29.97", "525sf29.97"},
    {37u, "KDR7_FORMAT_625psf_2500", "625sf25", "625sf25"},
    {64u, "KDR7_FORMAT_2K_1498", "2Kx1556sf14.98", "2Kx1556sf14.98"},
    {65u, "KDR7_FORMAT_2K_1500", "2Kx1556sf15", "2Kx1556sf15"},
    {66u, "KDR7_FORMAT_2K_2398", "2Kx1556sf23.98", "2Kx1556sf23.98"},
    {67u, "KDR7_FORMAT_2K_2400", "2Kx1556sf24", "2Kx1556sf24"},
    {68u, "KDR7_FORMAT_2K_2500", "2Kx1556sf25", "2Kx1556sf25"},
    {80u, "KDR7_FORMAT_4x1920x1080psf_2398", "UHDsf23.98", "UHDsf23.98"},
    {81u, "KDR7_FORMAT_4x1920x1080psf_2400", "UHDsf24", "UHDsf24"},
    {82u, "KDR7_FORMAT_4x1920x1080psf_2500", "UHDsf25", "UHDsf25"},
    {83u, "KDR7_FORMAT_4x1920x1080p_2398", "UHDp23.98", "UHDp23.98"},
    {84u, "KDR7_FORMAT_4x1920x1080p_2400", "UHDp24", "UHDp24"},
    {85u, "KDR7_FORMAT_4x1920x1080p_2500", "UHDp25", "UHDp25"},
    {86u, "KDR7_FORMAT_4x2048x1080psf_2398", "4Ksf23.98", "4Ksf23.98"},
    {87u, "KDR7_FORMAT_4x2048x1080psf_2400", "4Ksf24", "4Ksf24"},
    {88u, "KDR7_FORMAT_4x2048x1080psf_2500", "4Ksf25", "4Ksf25"},
    {89u, "KDR7_FORMAT_4x2048x1080p_2398", "4Kp23.98", "4Kp23.98"},
    {90u, "KDR7_FORMAT_4x2048x1080p_2400", "4Kp24", "4Kp24"},
    {91u, "KDR7_FORMAT_4x2048x1080p_2500", "4Kp25", "4Kp25"},
    {92u, "KDR7_FORMAT_4x1920x1080p_2997", "UHDp29.97", "UHDp29.97"},
    {93u, "KDR7_FORMAT_4x1920x1080p_3000", "UHDp30", "UHDp30"},
    {94u, "KDR7_FORMAT_4x1920x1080psf_2997", "UHDsf29.97", "UHDsf29.97"},
    {95u, "KDR7_FORMAT_4x1920x1080psf_3000", "UHDsf30", "UHDsf30"},
    {96u, "KDR7_FORMAT_4x2048x1080p_2997", "4Kp29.97", "4Kp29.97"},
    {97u, "KDR7_FORMAT_4x2048x1080p_3000", "4Kp30", "4Kp30"},
    {98u, "KDR7_FORMAT_4x2048x1080psf_2997", "4Ksf29.97", "4Ksf29.97"},
    {99u, "KDR7_FORMAT_4x2048x1080psf_3000", "4Ksf30", "4Ksf30"},
    {100u, "KDR7_FORMAT_4x1920x1080p_5000", "UHDp50", "UHDp50"},
    {101u, "KDR7_FORMAT_4x1920x1080p_5994", "UHDp59.94", "UHDp59.94"},
    {102u, "KDR7_FORMAT_4x1920x1080p_6000", "UHDp60", "UHDp60"},
    {103u, "KDR7_FORMAT_4x2048x1080p_5000", "4Kp50", "4Kp50"},
    {104u, "KDR7_FORMAT_4x2048x1080p_5994", "4Kp59.94", "4Kp59.94"},
    {105u, "KDR7_FORMAT_4x2048x1080p_6000", "4Kp60", "4Kp60"},
    {106u, "KDR7_FORMAT_4x2048x1080p_4795", "4Kp47.95", "4Kp47.95"},
    {107u, "KDR7_FORMAT_4x2048x1080p_4800", "4Kp48", "4Kp48"},
    {108u, "KDR7_FORMAT_4x2048x1080p_11988", "4Kp119", "4Kp119"},
    {109u, "KDR7_FORMAT_4x2048x1080p_12000", "4Kp120", "4Kp120"},
    {110u, "KDR7_FORMAT_1080p_2K_6000_A", "2Kp60a", "2Kp60a"},
    {111u, "KDR7_FORMAT_1080p_2K_5994_A", "2Kp59.94a", "2Kp59.94a"},
    {112u, "KDR7_FORMAT_1080p_2K_2997", "2Kp29.97", "2Kp29.97"},
    {113u, "KDR7_FORMAT_1080p_2K_3000", "2Kp30", "2Kp30"},
    {114u, "KDR7_FORMAT_1080p_2K_5000_A", "2Kp50a", "2Kp50a"},
    {115u, "KDR7_FORMAT_1080p_2K_4795_A", "2Kp47.95a", "2Kp47.95a"},
    {116u, "KDR7_FORMAT_1080p_2K_4800_A", "2Kp48a", "2Kp48a"},
    {117u, "KDR7_FORMAT_1080p_2K_4795_B", "2Kp47.95b", "2Kp47.95b"},
    {118u, "KDR7_FORMAT_1080p_2K_4800_B", "2Kp48b", "2Kp48b"},
    {119u, "KDR7_FORMAT_1080p_2K_5000_B", "2Kp50b", "2Kp50b"},
    {120u, "KDR7_FORMAT_1080p_2K_5994_B", "2Kp59.94b", "2Kp59.94b"},
    {121u, "KDR7_FORMAT_1080p_2K_6000_B", "2Kp60b", "2Kp60b"},
    {200u, "KDR7_FORMAT_3840x2160psf_2398", "UHDsf23.98", "UHDsf23.98"},
    {201u, "KDR7_FORMAT_3840x2160psf_2400", "UHDsf24", "UHDsf24"},
    {202u, "KDR7_FORMAT_3840x2160psf_2500", "UHDsf25", "UHDsf25"},
    {203u, "KDR7_FORMAT_3840x2160p_2398", "UHDp23.98", "UHDp23.98"},
    {204u, "KDR7_FORMAT_3840x2160p_2400", "UHDp24", "UHDp24"},
    {205u, "KDR7_FORMAT_3840x2160p_2500", "UHDp25", "UHDp25"},
    {206u, "KDR7_FORMAT_3840x2160p_2997", "UHDp29.97", "UHDp29.97"},
    {207u, "KDR7_FORMAT_3840x2160p_3000", "UHDp30", "UHDp30"},
    {208u, "KDR7_FORMAT_3840x2160psf_2997", "UHDsf29.97", "UHDsf29.97"},
    {209u, "KDR7_FORMAT_3840x2160psf_3000", "UHDsf30", "UHDsf30"},
    {210u, "KDR7_FORMAT_3840x2160p_5000", "UHDp50", "UHDp50"},
    {211u, "KDR7_FORMAT_3840x2160p_5994", "UHDp59.94", "UHDp59.94"},
    {212u, "KDR7_FORMAT_3840x2160p_6000", "UHDp60", "UHDp60"},
    {213u, "KDR7_FORMAT_3840x2160p_5000_B", "UHDp50b", "UHDp50b"},
    {214u, "KDR7_FORMAT_3840x2160p_5994_B", "UHDp59.94b", "UHDp59.94b"},
    {215u, "KDR7_FORMAT_3840x2160p_6000_B", "UHDp60b", "UHDp60b"},
    {250u, "KDR7_FORMAT_4096x2160psf_2398", "4Ksf23.98", "4Ksf23.98"},
    {251u, "KDR7_FORMAT_4096x2160psf_2400", "4Ksf24", "4Ksf24"},
    {252u, "KDR7_FORMAT_4096x2160psf_2500", "4Ksf25", "4Ksf25"},
    {253u, "KDR7_FORMAT_4096x2160p_2398", "4Kp23.98", "4Kp23.98"},
    {254u, "KDR7_FORMAT_4096x2160p_2400", "4Kp24", "4Kp24"},
    {255u, "KDR7_FORMAT_4096x2160p_2500", "4Kp25", "4Kp25"},
    {256u, "KDR7_FORMAT_4096x2160p_2997", "4Kp29.97", "4Kp29.97"},
    {257u, "KDR7_FORMAT_4096x2160p_3000", "4Kp30", "4Kp30"},
    {258u, "KDR7_FORMAT_4096x2160psf_2997", "4Ksf29.97", "4Ksf29.97"},
    {259u, "KDR7_FORMAT_4096x2160psf_3000", "4Ksf30", "4Ksf30"},
    {260u, "KDR7_FORMAT_4096x2160p_4795", "4Kp47.95", "4Kp47.95"},
    {261u, "KDR7_FORMAT_4096x2160p_4800", "4Kp48", "4Kp48"},
    {262u, "KDR7_FORMAT_4096x2160p_5000", "4Kp50", "4Kp50"},
    {263u, "KDR7_FORMAT_4096x2160p_5994", "4Kp59.94", "4Kp59.94"},
    {264u, "KDR7_FORMAT_4096x2160p_6000", "4Kp60", "4Kp60"},
    {265u, "KDR7_FORMAT_4096x2160p_11988", "4Kp119", "4Kp119"},
    {266u, "KDR7_FORMAT_4096x2160p_12000", "4Kp120", "4Kp120"},
    {267u, "KDR7_FORMAT_4096x2160p_4795_B", "4Kp47.95b", "4Kp47.95b"},
    {268u, "KDR7_FORMAT_4096x2160p_4800_B", "4Kp48b", "4Kp48b"},
    {269u, "KDR7_FORMAT_4096x2160p_5000_B", "4Kp50b", "4Kp50b"},
    {270u, "KDR7_FORMAT_4096x2160p_5994_B", "4Kp59.94b", "4Kp59.94b"},
    {271u, "KDR7_FORMAT_4096x2160p_6000_B", "4Kp60b", "4Kp60b"},
    {300u, "KDR7_FORMAT_4x1920x1080p_5000_B", "UHDp50b", "UHDp50b"},
    {301u, "KDR7_FORMAT_4x1920x1080p_5994_B", "UHDp59.94b", "UHDp59.94b"},
    {302u, "KDR7_FORMAT_4x1920x1080p_6000_B", "UHDp60b", "UHDp60b"},
    {303u, "KDR7_FORMAT_4x2048x1080p_5000_B", "4Kp50b", "4Kp50b"},
    {304u, "KDR7_FORMAT_4x2048x1080p_5994_B", "4Kp59.94b", "4Kp59.94b"},
    {305u, "KDR7_FORMAT_4x2048x1080p_6000_B", "4Kp60b", "4Kp60b"},
    {306u, "KDR7_FORMAT_4x2048x1080p_4795_B", "4Kp47.95b", "4Kp47.95b"},
    {307u, "KDR7_FORMAT_4x2048x1080p_4800_B", "4Kp48b", "4Kp48b"},
    {350u, "KDR7_FORMAT_4x3840x2160p_2398", "UHD2p23.98", "UHD2p23.98"},
    {351u, "KDR7_FORMAT_4x3840x2160p_2400", "UHD2p24", "UHD2p24"},
    {352u, "KDR7_FORMAT_4x3840x2160p_2500", "UHD2p25", "UHD2p25"},
    {353u, "KDR7_FORMAT_4x3840x2160p_2997", "UHD2p29.97", "UHD2p29.97"},
    {354u, "KDR7_FORMAT_4x3840x2160p_3000", "UHD2p30", "UHD2p30"},
    {355u, "KDR7_FORMAT_4x3840x2160p_5000", "UHD2p50", "UHD2p50"},
    {356u, "KDR7_FORMAT_4x3840x2160p_5994", "UHD2p59.94", "UHD2p59.94"},
    {357u, "KDR7_FORMAT_4x3840x2160p_6000", "UHD2p60", "UHD2p60"},
    {358u, "KDR7_FORMAT_4x3840x2160p_5000_B", "UHD2p50b", "UHD2p50b"},
    {359u, "KDR7_FORMAT_4x3840x2160p_5994_B", "UHD2p59.94b", "UHD2p59.94b"},
    {360u, "KDR7_FORMAT_4x3840x2160p_6000_B", "UHD2p60b", "UHD2p60b"},
    {400u, "KDR7_FORMAT_4x4096x2160p_2398", "8Kp23.98", "8Kp23.98"},
    {401u, "KDR7_FORMAT_4x4096x2160p_2400", "8Kp24", "8Kp24"},
    {402u, "KDR7_FORMAT_4x4096x2160p_2500", "8Kp25", "8Kp25"},
    {403u, "KDR7_FORMAT_4x4096x2160p_2997", "8Kp29.97", "8Kp29.97"},
    {404u, "KDR7_FORMAT_4x4096x2160p_3000", "8Kp30", "8Kp30"},
    {405u, "KDR7_FORMAT_4x4096x2160p_4795", "8Kp47.95", "8Kp47.95"},
    {406u, "KDR7_FORMAT_4x4096x2160p_4800", "8Kp48", "8Kp48"},
    {407u, "KDR7_FORMAT_4x4096x2160p_5000", "8Kp50", "8Kp50"},
    {408u, "KDR7_FORMAT_4x4096x2160p_5994", "8Kp59.94", "8Kp59.94"},
    {409u, "KDR7_FORMAT_4x4096x2160p_6000", "8Kp60", "8Kp60"},
    {410u, "KDR7_FORMAT_4x4096x2160p_4795_B", "8Kp47.95b", "8Kp47.95b"},
    {411u, "KDR7_FORMAT_4x4096x2160p_4800_B", "8Kp48b", "8Kp48b"},
    {412u, "KDR7_FORMAT_4x4096x2160p_5000_B", "8Kp50b", "8Kp50b"},
    {413u, "KDR7_FORMAT_4x4096x2160p_5994_B", "8Kp59.94b", "8Kp59.94b"},
    {414u, "KDR7_FORMAT_4x4096x2160p_6000_B", "8Kp60b", "8Kp60b"},
};

// Indexed directly by the interrupt number, so position is meaning. Related names are scattered:
// eInput1 and eInput2 are 2 and 3, eInput3 is 24 and eInput5 is 29, while eOutput1 is 0 and
// eOutput2 is 34. With a fixed bound of 41, one string too many does not compile, but a missing
// one does: the names after it move down by one and the last element becomes a null pointer.
const char * const kInterruptNames[41] = {
    "eOutput1",
    "eInterruptMask",
    "eInput1",
    "eInput2",
    "eAudio",
    "eAudioInWrap",
    "eAudioOutWrap",
    "eDMA1",
    "eDMA2",
    "eDMA3",
    "eDMA4",
    "eChangeEvent",
    "eGetIntCount",
    "eWrapRate",
    "eUart1Tx",
    "eUart1Rx",
    "eAuxVerticalInterrupt",
    "ePushButtonChange",
    "eLowPower",
    "eDisplayFIFO",
    "eSATAChange",
    "eTemp1High",
    "eTemp2High",
    "ePowerButtonChange",
    "eInput3",
    "eInput4",
    "eUart2Tx",
    "eUart2Rx",
    "eHDMIRxV2HotplugDetect",
    "eInput5",
    "eInput6",
    "eInput7",
    "eInput8",
    "eInterruptMask2",
    "eOutput2",
    "eOutput3",
    "eOutput4",
    "eOutput5",
    "eOutput6",
    "eOutput7",
    "eOutput8",
};

// Indexed by register number; the number behind each name is there to keep the position checkable.
// Unnamed registers must keep their kRegReserved placeholder, since leaving one out would shift
// the names after it and leave a null pointer at 511. Group numbers do not follow register order:
// crosspoint group 7 is 163, group 30 is 402 between groups 22 and 23, and group 36 is 174. The
// restore list of the support log spells its registers as they are spelled here, so a renaming has
// to be carried through to both.
const char * const kdr7RegStrings[512] = {
    "kRegGlobalControl",  // 0
    "kRegCh1Control",  // 1
    "kRegCh1PCIAccessFrame",  // 2
    "kRegCh1OutputFrame",  // 3
    "kRegCh1InputFrame",  // 4
    "kRegCh2Control",  // 5
    "kRegCh2PCIAccessFrame",  // 6
    "kRegCh2OutputFrame",  // 7
    "kRegCh2InputFrame",  // 8
    "kRegVidProc1Control",  // 9
    "kRegVidProcXptControl",  // 10
    "kRegMixer1Coefficient",  // 11
    "kRegSplitControl",  // 12
    "kRegFlatMatteValue",  // 13
    "kRegOutputTimingControl",  // 14
    "kRegReserved15",  // 15
    "kRegReserved16",  // 16
    "kRegFlashProgramReg",  // 17
    "kRegLineCount",  // 18
    "kRegAud1Delay",  // 19
    "kRegVidIntControl",  // 20
    "kRegStatus",  // 21
    "kRegInputStatus",  // 22
    "kRegAud1Detect",  // 23
    "kRegAud1Control",  // 24
    "kRegAud1SourceSelect",  // 25
    "kRegAud1OutputLastAddr",  // 26
    "kRegAud1InputLastAddr",  // 27
    "kRegAud1Counter",  // 28
    "kRegRP188InOut1DBB",  // 29
    "kRegRP188InOut1Bits0_31",  // 30
    "kRegRP188InOut1Bits32_63",  // 31
    "kRegDMA1HostAddr",  // 32
    "kRegDMA1LocalAddr",  // 33
    "kRegDMA1XferCount",  // 34
    "kRegDMA1NextDesc",  // 35
    "kRegDMA2HostAddr",  // 36
    "kRegDMA2LocalAddr",  // 37
    "kRegDMA2XferCount",  // 38
    "kRegDMA2NextDesc",  // 39
    "kRegDMA3HostAddr",  // 40
    "kRegDMA3LocalAddr",  // 41
    "kRegDMA3XferCount",  // 42
    "kRegDMA3NextDesc",  // 43
    "kRegDMA4HostAddr",  // 44
    "kRegDMA4LocalAddr",  // 45
    "kRegDMA4XferCount",  // 46
    "kRegDMA4NextDesc",  // 47
    "kRegDMAControl",  // 48
    "kRegDMAIntControl",  // 49
    "kRegBoardID",  // 50
    "kRegReserved51",  // 51
    "kRegReserved52",  // 52
    "kRegReserved53",  // 53
    "kRegReserved54",  // 54
    "kRegReserved55",  // 55
    "kRegReserved56",  // 56
    "kRegReserved57",  // 57
    "kRegTolmxFlashControlStatus",  // 58
    "kRegTolmxFlashAddress",  // 59
    "kRegTolmxFlashDIN",  // 60
    "kRegTolmxFlashDOUT",  // 61
    "kRegReserved62",  // 62
    "kRegCPLDVersion",  // 63
    "kRegRP188InOut2DBB",  // 64
    "kRegRP188InOut2Bits0_31",  // 65
    "kRegRP188InOut2Bits32_63",  // 66
    "kRegCanDoStatus",  // 67
    "kRegCh1ColorCorrectionControl",  // 68
    "kRegCh2ColorCorrectionControl",  // 69
    "kRegRS422Transmit",  // 70
    "kRegRS422Receive",  // 71
    "kRegRS422Control",  // 72
    "kRegReserved73",  // 73
    "kRegReserved74",  // 74
    "kRegReserved75",  // 75
    "kRegReserved76",  // 76
    "kRegReserved77",  // 77
    "kRegReserved78",  // 78
    "kRegReserved79",  // 79
    "kRegReserved80",  // 80
    "kRegAnalogInputStatus",  // 81
    "kRegAnalogInputControl",  // 82
    "kRegReserved83",  // 83
    "kRegFS1ProcAmpC1Y_C1CB",  // 84
    "kRegFS1ProcAmpC1CR_C2CB",  // 85
    "kRegFS1ProcAmpC2CROffsetY",  // 86
    "kRegAud2Delay",  // 87
    "kRegBitfileDate",  // 88
    "kRegBitfileTime",  // 89
    "kRegFS1I2CControl",  // 90
    "kRegFS1I2C1Address",  // 91
    "kRegFS1I2C1Data",  // 92
    "kRegFS1I2C2Address",  // 93
    "kRegFS1I2C2Data",  // 94
    "kRegFS1ReferenceSelect",  // 95
    "kRegAverageAudioLevelChan1_2",  // 96
    "kRegAverageAudioLevelChan3_4",  // 97
    "kRegAverageAudioLevelChan5_6",  // 98
    "kRegAverageAudioLevelChan7_8",  // 99
    "kRegDMA1HostAddrHigh",  // 100
    "kRegDMA1NextDescHigh",  // 101
    "kRegDMA2HostAddrHigh",  // 102
    "kRegDMA2NextDescHigh",  // 103
    "kRegDMA3HostAddrHigh",  // 104
    "kRegDMA3NextDescHigh",  // 105
    "kRegDMA4HostAddrHigh",  // 106
    "kRegDMA4NextDescHigh",  // 107
    "kRegGlobalControl3",  // 108
    "kRegReserved109",  // 109
    "kRegLTCEmbeddedBits0_31",  // 110
    "kRegLTCEmbeddedBits32_63",  // 111
    "kRegLTCAnalogBits0_31",  // 112
    "kRegLTCAnalogBits32_63",  // 113
    "kRegReserved114",  // 114
    "kRegReserved115",  // 115
    "kRegSysmonControl",  // 116
    "kRegSysmonConfig1_0",  // 117
    "kRegSysmonConfig2",  // 118
    "kRegSysmonVccIntDieTemp",  // 119
    "kRegInternalExternalVoltage",  // 120
    "kRegFlashProgramReg2",  // 121
    "kRegHDMIOut3DStatus1",  // 122
    "kRegHDMIOut3DStatus2",  // 123
    "kRegHDMIOut3DControl",  // 124
    "kRegHDMIOutControl",  // 125
    "kRegHDMIInputStatus",  // 126
    "kRegHDMIInputControl",  // 127
    "kRegAnalogOutControl",  // 128
    "kRegSDIOut1Control",  // 129
    "kRegSDIOut2Control",  // 130
    "kRegConversionControl",  // 131
    "kRegFrameSync1Control",  // 132
    "kRegI2CWriteData",  // 133
    "kRegFrameSync2Control",  // 134
    "kRegI2CWriteControl",  // 135
    "kRegXptSelectGroup1",  // 136
    "kRegXptSelectGroup2",  // 137
    "kRegXptSelectGroup3",  // 138
    "kRegXptSelectGroup4",  // 139
    "kRegXptSelectGroup5",  // 140
    "kRegXptSelectGroup6",  // 141
    "kRegCSCoefficients1_2",  // 142
    "kRegCSCoefficients3_4",  // 143
    "kRegCSCoefficients5_6",  // 144
    "kRegCSCoefficients7_8",  // 145
    "kRegCSCoefficients9_10",  // 146
    "kRegCS2Coefficients1_2",  // 147
    "kRegCS2Coefficients3_4",  // 148
    "kRegCS2Coefficients5_6",  // 149
    "kRegCS2Coefficients7_8",  // 150
    "kRegCS2Coefficients9_10",  // 151
    "kRegField1Line21CaptionDecode",  // 152
    "kRegField2Line21CaptionDecode",  // 153
    "kRegField1Line21CaptionEncode",  // 154
    "kRegField2Line21CaptionEncode",  // 155
    "kRegVANCGrabberSetup",  // 156
    "kRegVANCGrabberStatus1",  // 157
    "kRegVANCGrabberStatus2",  // 158
    "kRegVANCGrabberDataBuffer",  // 159
    "kRegVANCInserterSetup1",  // 160
    "kRegVANCInserterSetup2",  // 161
    "kRegVANCInserterDataBuffer",  // 162
    "kRegXptSelectGroup7",  // 163
    "kRegXptSelectGroup8",  // 164
    "kRegCh1ControlExtended",  // 165
    "kRegCh2ControlExtended",  // 166
    "kRegAFDVANCGrabber",  // 167
    "kRegFS1DownConverter2Control",  // 168
    "kRegSDIOut3Control",  // 169
    "kRegSDIOut4Control",  // 170
    "kRegAFDVANCInserterSDI1",  // 171
    "kRegAFDVANCInserterSDI2",  // 172
    "kRegAudioChannelMappingCh1",  // 173
    "kRegXptSelectGroup36",  // 174
    "kRegAudioChannelMappingCh3",  // 175
    "kRegAudioChannelMappingCh4",  // 176
    "kRegAudioChannelMappingCh5",  // 177
    "kRegAudioChannelMappingCh6",  // 178
    "kRegAudioChannelMappingCh7",  // 179
    "kRegAudioChannelMappingCh8",  // 180
    "kRegReserved181",  // 181
    "kRegReserved182",  // 182
    "kRegReserved183",  // 183
    "kRegReserved184",  // 184
    "kRegReserved185",  // 185
    "kRegReserved186",  // 186
    "kRegReserved187",  // 187
    "kRegSDIIn1VPIDA",  // 188
    "kRegSDIIn1VPIDB",  // 189
    "kRegAudioOutputSourceMap",  // 190
    "kRegXptSelectGroup11",  // 191
    "kRegStereoCompressor",  // 192
    "kRegXptSelectGroup12",  // 193
    "kRegFrameApertureOffset",  // 194
    "kRegFirmwareUserID",  // 195
    "kRegReserved196",  // 196
    "kRegReserved197",  // 197
    "kRegReserved198",  // 198
    "kRegReserved199",  // 199
    "kRegReserved200",  // 200
    "kRegReserved201",  // 201
    "kRegRP188InOut1Bits0_31_2",  // 202
    "kRegRP188InOut1Bits32_63_2",  // 203
    "kRegRP188InOut2Bits0_31_2",  // 204
    "kRegRP188InOut2Bits32_63_2",  // 205
    "kRegRP188InOut3Bits0_31_2",  // 206
    "kRegRP188InOut3Bits32_63_2",  // 207
    "kRegRP188InOut4Bits0_31_2",  // 208
    "kRegRP188InOut4Bits32_63_2",  // 209
    "kRegRP188InOut5Bits0_31_2",  // 210
    "kRegRP188InOut5Bits32_63_2",  // 211
    "kRegRP188InOut6Bits0_31_2",  // 212
    "kRegRP188InOut6Bits32_63_2",  // 213
    "kRegRP188InOut7Bits0_31_2",  // 214
    "kRegRP188InOut7Bits32_63_2",  // 215
    "kRegRP188InOut8Bits0_31_2",  // 216
    "kRegRP188InOut8Bits32_63_2",  // 217
    "kRegReserved218",  // 218
    "kRegReserved219",  // 219
    "kRegReserved220",  // 220
    "kRegReserved221",  // 221
    "kRegReserved222",  // 222
    "kRegReserved223",  // 223
    "kRegReserved224",  // 224
    "kRegReserved225",  // 225
    "kRegReserved226",  // 226
    "kRegReserved227",  // 227
    "kRegReserved228",  // 228
    "kRegReserved229",  // 229
    "kRegReserved230",  // 230
    "kRegReserved231",  // 231
    "kRegSDIInput3GStatus",  // 232
    "kRegLTCStatusControl",  // 233
    "kRegSDIOut1VPIDA",  // 234
    "kRegSDIOut1VPIDB",  // 235
    "kRegSDIOut2VPIDA",  // 236
    "kRegSDIOut2VPIDB",  // 237
    "kRegSDIIn2VPIDA",  // 238
    "kRegSDIIn2VPIDB",  // 239
    "kRegAud2Control",  // 240
    "kRegAud2SourceSelect",  // 241
    "kRegAud2OutputLastAddr",  // 242
    "kRegAud2InputLastAddr",  // 243
    "kRegRS4222Transmit",  // 244
    "kRegRS4222Receive",  // 245
    "kRegRS4222Control",  // 246
    "kRegVidProc2Control",  // 247
    "kRegMixer2Coefficient",  // 248
    "kRegFlatMatte2Value",  // 249
    "kRegXptSelectGroup9",  // 250
    "kRegXptSelectGroup10",  // 251
    "kRegLTC2EmbeddedBits0_31",  // 252
    "kRegLTC2EmbeddedBits32_63",  // 253
    "kRegLTC2AnalogBits0_31",  // 254
    "kRegLTC2AnalogBits32_63",  // 255
    "kRegSDITransmitControl",  // 256
    "kRegCh3Control",  // 257
    "kRegCh3OutputFrame",  // 258
    "kRegCh3InputFrame",  // 259
    "kRegCh4Control",  // 260
    "kRegCh4OutputFrame",  // 261
    "kRegCh4InputFrame",  // 262
    "kRegXptSelectGroup13",  // 263
    "kRegXptSelectGroup14",  // 264
    "kRegStatus2",  // 265
    "kRegVidIntControl2",  // 266
    "kRegGlobalControl2",  // 267
    "kRegRP188InOut3DBB",  // 268
    "kRegRP188InOut3Bits0_31",  // 269
    "kRegRP188InOut3Bits32_63",  // 270
    "kRegSDIOut3VPIDA",  // 271
    "kRegSDIOut3VPIDB",  // 272
    "kRegRP188InOut4DBB",  // 273
    "kRegRP188InOut4Bits0_31",  // 274
    "kRegRP188InOut4Bits32_63",  // 275
    "kRegSDIOut4VPIDA",  // 276
    "kRegSDIOut4VPIDB",  // 277
    "kRegAud3Control",  // 278
    "kRegAud4Control",  // 279
    "kRegAud3SourceSelect",  // 280
    "kRegAud4SourceSelect",  // 281
    "kRegAudDetect2",  // 282
    "kRegAud3OutputLastAddr",  // 283
    "kRegAud3InputLastAddr",  // 284
    "kRegAud4OutputLastAddr",  // 285
    "kRegAud4InputLastAddr",  // 286
    "kRegSDIInput3GStatus2",  // 287
    "kRegInputStatus2",  // 288
    "kRegCh3PCIAccessFrame",  // 289
    "kRegCh4PCIAccessFrame",  // 290
    "kRegCS3Coefficients1_2",  // 291
    "kRegCS3Coefficients3_4",  // 292
    "kRegCS3Coefficients5_6",  // 293
    "kRegCS3Coefficients7_8",  // 294
    "kRegCS3Coefficients9_10",  // 295
    "kRegCS4Coefficients1_2",  // 296
    "kRegCS4Coefficients3_4",  // 297
    "kRegCS4Coefficients5_6",  // 298
    "kRegCS4Coefficients7_8",  // 299
    "kRegCS4Coefficients9_10",  // 300
    "kRegXptSelectGroup17",  // 301
    "kRegXptSelectGroup15",  // 302
    "kRegXptSelectGroup16",  // 303
    "kRegAud3Delay",  // 304
    "kRegAud4Delay",  // 305
    "kRegSDIIn3VPIDA",  // 306
    "kRegSDIIn3VPIDB",  // 307
    "kRegSDIIn4VPIDA",  // 308
    "kRegSDIIn4VPIDB",  // 309
    "kRegSDIWatchdogControlStatus",  // 310
    "kRegSDIWatchdogTimeout",  // 311
    "kRegSDIWatchdogKick1",  // 312
    "kRegSDIWatchdogKick2",  // 313
    "kRegReserved314",  // 314
    "kRegReserved315",  // 315
    "kRegLTC3EmbeddedBits0_31",  // 316
    "kRegLTC3EmbeddedBits32_63",  // 317
    "kRegLTC4EmbeddedBits0_31",  // 318
    "kRegLTC4EmbeddedBits32_63",  // 319
    "kRegReserved320",  // 320
    "kRegReserved321",  // 321
    "kRegReserved322",  // 322
    "kRegReserved323",  // 323
    "kRegReserved324",  // 324
    "kRegReserved325",  // 325
    "kRegReserved326",  // 326
    "kRegReserved327",  // 327
    "kRegReserved328",  // 328
    "kRegHDMITimeCode",  // 329
    "kRegHDMIHDRGreenPrimary",  // 330
    "kRegHDMIHDRBluePrimary",  // 331
    "kRegHDMIHDRRedPrimary",  // 332
    "kRegHDMIHDRWhitePoint",  // 333
    "kRegHDMIHDRMasteringLuminence",  // 334
    "kRegHDMIHDRLightLevel",  // 335
    "kRegHDMIHDRControl",  // 336
    "kRegSDIOut5Control",  // 337
    "kRegSDIOut5VPIDA",  // 338
    "kRegSDIOut5VPIDB",  // 339
    "kRegRP188InOut5Bits0_31",  // 340
    "kRegRP188InOut5Bits32_63",  // 341
    "kRegRP188InOut5DBB",  // 342
    "kRegReserved343",  // 343
    "kRegLTC5EmbeddedBits0_31",  // 344
    "kRegLTC5EmbeddedBits32_63",  // 345
    "kRegDL5Control",  // 346
    "kRegCS5Coefficients1_2",  // 347
    "kRegCS5Coefficients3_4",  // 348
    "kRegCS5Coefficients5_6",  // 349
    "kRegCS5Coefficients7_8",  // 350
    "kRegCS5Coefficients9_10",  // 351
    "kRegXptSelectGroup18",  // 352
    "kRegReserved353",  // 353
    "kRegDC1",  // 354
    "kRegDC2",  // 355
    "kRegXptSelectGroup19",  // 356
    "kRegXptSelectGroup20",  // 357
    "kRegRasterizerControl",  // 358
    "kRegHDMIV2I2C1Control",  // 359
    "kRegHDMIV2I2C1Data",  // 360
    "kRegHDMIV2VideoSetup",  // 361
    "kRegHDMIV2HSyncDurationAndBackPorch",  // 362
    "kRegHDMIV2HActive",  // 363
    "kRegHDMIV2VSyncDurationAndBackPorchField1",  // 364
    "kRegHDMIV2VSyncDurationAndBackPorchField2",  // 365
    "kRegHDMIV2VActiveField1",  // 366
    "kRegHDMIV2VActiveField2",  // 367
    "kRegHDMIV2VideoStatus",  // 368
    "kRegHDMIV2HorizontalMeasurements",  // 369
    "kRegHDMIV2HBlankingMeasurements",  // 370
    "kRegHDMIV2HBlankingMeasurements1",  // 371
    "kRegHDMIV2VerticalMeasurementsField0",  // 372
    "kRegHDMIV2VerticalMeasurementsField1",  // 373
    "kRegHDMIV2i2c2Control",  // 374
    "kRegHDMIV2i2c2Data",  // 375
    "kRegLUTV2Control",  // 376
    "kRegGlobalControlCh2",  // 377
    "kRegGlobalControlCh3",  // 378
    "kRegGlobalControlCh4",  // 379
    "kRegGlobalControlCh5",  // 380
    "kRegGlobalControlCh6",  // 381
    "kRegGlobalControlCh7",  // 382
    "kRegGlobalControlCh8",  // 383
    "kRegCh5Control",  // 384
    "kRegCh5OutputFrame",  // 385
    "kRegCh5InputFrame",  // 386
    "kRegCh5PCIAccessFrame",  // 387
    "kRegCh6Control",  // 388
    "kRegCh6OutputFrame",  // 389
    "kRegCh6InputFrame",  // 390
    "kRegCh6PCIAccessFrame",  // 391
    "kRegCh7Control",  // 392
    "kRegCh7OutputFrame",  // 393
    "kRegCh7InputFrame",  // 394
    "kRegCh7PCIAccessFrame",  // 395
    "kRegCh8Control",  // 396
    "kRegCh8OutputFrame",  // 397
    "kRegCh8InputFrame",  // 398
    "kRegCh8PCIAccessFrame",  // 399
    "kRegXptSelectGroup21",  // 400
    "kRegXptSelectGroup22",  // 401
    "kRegXptSelectGroup30",  // 402
    "kRegXptSelectGroup23",  // 403
    "kRegXptSelectGroup24",  // 404
    "kRegXptSelectGroup25",  // 405
    "kRegXptSelectGroup26",  // 406
    "kRegXptSelectGroup27",  // 407
    "kRegXptSelectGroup28",  // 408
    "kRegXptSelectGroup29",  // 409
    "kRegSDIIn5VPIDA",  // 410
    "kRegSDIIn5VPIDB",  // 411
    "kRegSDIIn6VPIDA",  // 412
    "kRegSDIIn6VPIDB",  // 413
    "kRegSDIOut6VPIDA",  // 414
    "kRegSDIOut6VPIDB",  // 415
    "kRegRP188InOut6Bits0_31",  // 416
    "kRegRP188InOut6Bits32_63",  // 417
    "kRegRP188InOut6DBB",  // 418
    "kRegLTC6EmbeddedBits0_31",  // 419
    "kRegLTC6EmbeddedBits32_63",  // 420
    "kRegSDIIn7VPIDA",  // 421
    "kRegSDIIn7VPIDB",  // 422
    "kRegSDIOut7VPIDA",  // 423
    "kRegSDIOut7VPIDB",  // 424
    "kRegRP188InOut7Bits0_31",  // 425
    "kRegRP188InOut7Bits32_63",  // 426
    "kRegRP188InOut7DBB",  // 427
    "kRegLTC7EmbeddedBits0_31",  // 428
    "kRegLTC7EmbeddedBits32_63",  // 429
    "kRegSDIIn8VPIDA",  // 430
    "kRegSDIIn8VPIDB",  // 431
    "kRegSDIOut8VPIDA",  // 432
    "kRegSDIOut8VPIDB",  // 433
    "kRegRP188InOut8Bits0_31",  // 434
    "kRegRP188InOut8Bits32_63",  // 435
    "kRegRP188InOut8DBB",  // 436
    "kRegLTC8EmbeddedBits0_31",  // 437
    "kRegLTC8EmbeddedBits32_63",  // 438
    "kRegXptSelectGroup31",  // 439
    "kRegAud5Control",  // 440
    "kRegAud5SourceSelect",  // 441
    "kRegAud5OutputLastAddr",  // 442
    "kRegAud5InputLastAddr",  // 443
    "kRegAud6Control",  // 444
    "kRegAud6SourceSelect",  // 445
    "kRegAud6OutputLastAddr",  // 446
    "kRegAud6InputLastAddr",  // 447
    "kRegAud7Control",  // 448
    "kRegAud7SourceSelect",  // 449
    "kRegAud7OutputLastAddr",  // 450
    "kRegAud7InputLastAddr",  // 451
    "kRegAud8Control",  // 452
    "kRegAud8SourceSelect",  // 453
    "kRegAud8OutputLastAddr",  // 454
    "kRegAud8InputLastAddr",  // 455
    "kRegAudioDetect5678",  // 456
    "kRegSDI5678Input3GStatus",  // 457
    "kRegInput56Status",  // 458
    "kRegInput78Status",  // 459
    "kRegCS6Coefficients1_2",  // 460
    "kRegCS6Coefficients3_4",  // 461
    "kRegCS6Coefficients5_6",  // 462
    "kRegCS6Coefficients7_8",  // 463
    "kRegCS6Coefficients9_10",  // 464
    "kRegCS7Coefficients1_2",  // 465
    "kRegCS7Coefficients3_4",  // 466
    "kRegCS7Coefficients5_6",  // 467
    "kRegCS7Coefficients7_8",  // 468
    "kRegCS7Coefficients9_10",  // 469
    "kRegCS8Coefficients1_2",  // 470
    "kRegCS8Coefficients3_4",  // 471
    "kRegCS8Coefficients5_6",  // 472
    "kRegCS8Coefficients7_8",  // 473
    "kRegCS8Coefficients9_10",  // 474
    "kRegSDIOut6Control",  // 475
    "kRegSDIOut7Control",  // 476
    "kRegSDIOut8Control",  // 477
    "kRegOutputTimingControlch2",  // 478
    "kRegOutputTimingControlch3",  // 479
    "kRegOutputTimingControlch4",  // 480
    "kRegOutputTimingControlch5",  // 481
    "kRegOutputTimingControlch6",  // 482
    "kRegOutputTimingControlch7",  // 483
    "kRegOutputTimingControlch8",  // 484
    "kRegVidProc3Control",  // 485
    "kRegMixer3Coefficient",  // 486
    "kRegFlatMatte3Value",  // 487
    "kRegVidProc4Control",  // 488
    "kRegMixer4Coefficient",  // 489
    "kRegFlatMatte4Value",  // 490
    "kRegTRSErrorStatus",  // 491
    "kRegAud5Delay",  // 492
    "kRegAud6Delay",  // 493
    "kRegAud7Delay",  // 494
    "kRegAud8Delay",  // 495
    "kRegPCMControl4321",  // 496
    "kRegPCMControl8765",  // 497
    "kRegCh1Control2MFrame",  // 498
    "kRegCh2Control2MFrame",  // 499
    "kRegCh3Control2MFrame",  // 500
    "kRegCh4Control2MFrame",  // 501
    "kRegCh5Control2MFrame",  // 502
    "kRegCh6Control2MFrame",  // 503
    "kRegCh7Control2MFrame",  // 504
    "kRegCh8Control2MFrame",  // 505
    "kRegXptSelectGroup32",  // 506
    "kRegXptSelectGroup33",  // 507
    "kRegXptSelectGroup34",  // 508
    "kRegXptSelectGroup35",  // 509
    "kRegReserved510",  // 510
    "kRegReserved511",  // 511
};

// Indexed by the preset number: FILE presets take 0 to 97 and VIF presets 98 to 142.
// M31CompactText takes these strings apart at the underscores, so their form is part of the code:
// M31, group, raster, sampling, depth, rate with scan letter, and an optional IF. An entry with
// fewer fields would make it read past its list of parts. Inserting an entry also shifts the
// presets 93 and 96 that are named there by number.
const char * const kM31PresetIdents[143] = {
    "M31_FILE_720X480_420_8_5994i",
    "M31_FILE_720X480_420_8_5994p",
    "M31_FILE_720X480_420_8_60i",
    "M31_FILE_720X480_420_8_60p",
    "M31_FILE_720X480_422_10_5994i",
    "M31_FILE_720X480_422_10_5994p",
    "M31_FILE_720X480_422_10_60i",
    "M31_FILE_720X480_422_10_60p",
    "M31_FILE_720X576_420_8_50i",
    "M31_FILE_720X576_420_8_50p",
    "M31_FILE_720X576_422_10_50i",
    "M31_FILE_720X576_422_10_50p",
    "M31_FILE_1280X720_420_8_2398p",
    "M31_FILE_1280X720_420_8_24p",
    "M31_FILE_1280X720_420_8_25p",
    "M31_FILE_1280X720_420_8_2997p",
    "M31_FILE_1280X720_420_8_30p",
    "M31_FILE_1280X720_420_8_50p",
    "M31_FILE_1280X720_420_8_5994p",
    "M31_FILE_1280X720_420_8_60p",
    "M31_FILE_1280X720_422_10_2398p",
    "M31_FILE_1280X720_422_10_24p",
    "M31_FILE_1280X720_422_10_25p",
    "M31_FILE_1280X720_422_10_2997p",
    "M31_FILE_1280X720_422_10_30p",
    "M31_FILE_1280X720_422_10_50p",
    "M31_FILE_1280X720_422_10_5994p",
    "M31_FILE_1280X720_422_10_60p",
    "M31_FILE_1920X1080_420_8_2398p",
    "M31_FILE_1920X1080_420_8_24p",
    "M31_FILE_1920X1080_420_8_25p",
    "M31_FILE_1920X1080_420_8_2997p",
    "M31_FILE_1920X1080_420_8_30p",
    "M31_FILE_1920X1080_420_8_50i",
    "M31_FILE_1920X1080_420_8_50p",
    "M31_FILE_1920X1080_420_8_5994i",
    "M31_FILE_1920X1080_420_8_5994p",
    "M31_FILE_1920X1080_420_8_60i",
    "M31_FILE_1920X1080_420_8_60p",
    "M31_FILE_1920X1080_422_10_2398p",
    "M31_FILE_1920X1080_422_10_24p",
    "M31_FILE_1920X1080_422_10_25p",
    "M31_FILE_1920X1080_422_10_2997p",
    "M31_FILE_1920X1080_422_10_30p",
    "M31_FILE_1920X1080_422_10_50i",
    "M31_FILE_1920X1080_422_10_50p",
    "M31_FILE_1920X1080_422_10_5994i",
    "M31_FILE_1920X1080_422_10_5994p",
    "M31_FILE_1920X1080_422_10_60i",
    "M31_FILE_1920X1080_422_10_60p",
    "M31_FILE_2048X1080_420_8_2398p",
    "M31_FILE_2048X1080_420_8_24p",
    "M31_FILE_2048X1080_420_8_25p",
    "M31_FILE_2048X1080_420_8_2997p",
    "M31_FILE_2048X1080_420_8_30p",
    "M31_FILE_2048X1080_420_8_50p",
    "M31_FILE_2048X1080_420_8_5994p",
    "M31_FILE_2048X1080_420_8_60p",
    "M31_FILE_2048X1080_422_10_2398p",
    "M31_FILE_2048X1080_422_10_24p",
    "M31_FILE_2048X1080_422_10_25p",
    "M31_FILE_2048X1080_422_10_2997p",
    "M31_FILE_2048X1080_422_10_30p",
    "M31_FILE_2048X1080_422_10_50p",
    "M31_FILE_2048X1080_422_10_5994p",
    "M31_FILE_2048X1080_422_10_60p",
    "M31_FILE_3840X2160_420_8_2398p",
    "M31_FILE_3840X2160_420_8_24p",
    "M31_FILE_3840X2160_420_8_25p",
    "M31_FILE_3840X2160_420_8_2997p",
    "M31_FILE_3840X2160_420_8_30p",
    "M31_FILE_3840X2160_420_8_50p",
    "M31_FILE_3840X2160_420_8_5994p",
    "M31_FILE_3840X2160_420_8_60p",
    "M31_FILE_3840X2160_420_10_50p",
    "M31_FILE_3840X2160_420_10_5994p",
    "M31_FILE_3840X2160_420_10_60p",
    "M31_FILE_3840X2160_422_8_2398p",
    "M31_FILE_3840X2160_422_8_24p",
    "M31_FILE_3840X2160_422_8_25p",
    "M31_FILE_3840X2160_422_8_2997p",
    "M31_FILE_3840X2160_422_8_30p",
    "M31_FILE_3840X2160_422_8_50p",
    "M31_FILE_3840X2160_422_8_5994p",
    "M31_FILE_3840X2160_422_8_60p",
    "M31_FILE_3840X2160_422_10_2398p",
    "M31_FILE_3840X2160_422_10_24p",
    "M31_FILE_3840X2160_422_10_25p",
    "M31_FILE_3840X2160_422_10_2997p",
    "M31_FILE_3840X2160_422_10_30p",
    "M31_FILE_3840X2160_422_10_50p",
    "M31_FILE_3840X2160_422_10_5994p",
    "M31_FILE_3840X2160_422_10_60p",
    "M31_FILE_4096X2160_420_10_5994p",
    "M31_FILE_4096X2160_420_10_60p",
    "M31_FILE_4096X2160_422_10_50p",
    "M31_FILE_4096X2160_422_10_5994p_IF",
    "M31_FILE_4096X2160_422_10_60p_IF",
    "M31_VIF_720X480_420_8_5994i",
    "M31_VIF_720X480_420_8_5994p",
    "M31_VIF_720X480_420_8_60i",
    "M31_VIF_720X480_420_8_60p",
    "M31_VIF_720X480_422_10_5994i",
    "M31_VIF_720X480_422_10_5994p",
    "M31_VIF_720X480_422_10_60i",
    "M31_VIF_720X480_422_10_60p",
    "M31_VIF_720X576_420_8_50i",
    "M31_VIF_720X576_420_8_50p",
    "M31_VIF_720X576_422_10_50i",
    "M31_VIF_720X576_422_10_50p",
    "M31_VIF_1280X720_420_8_50p",
    "M31_VIF_1280X720_420_8_5994p",
    "M31_VIF_1280X720_420_8_60p",
    "M31_VIF_1280X720_422_10_50p",
    "M31_VIF_1280X720_422_10_5994p",
    "M31_VIF_1280X720_422_10_60p",
    "M31_VIF_1920X1080_420_8_50i",
    "M31_VIF_1920X1080_420_8_50p",
    "M31_VIF_1920X1080_420_8_5994i",
    "M31_VIF_1920X1080_420_8_5994p",
    "M31_VIF_1920X1080_420_8_60i",
    "M31_VIF_1920X1080_420_8_60p",
    "M31_VIF_1920X1080_420_10_50i",
    "M31_VIF_1920X1080_420_10_50p",
    "M31_VIF_1920X1080_420_10_5994i",
    "M31_VIF_1920X1080_420_10_5994p",
    "M31_VIF_1920X1080_420_10_60i",
    "M31_VIF_1920X1080_420_10_60p",
    "M31_VIF_1920X1080_422_10_5994i",
    "M31_VIF_1920X1080_422_10_5994p",
    "M31_VIF_1920X1080_422_10_60i",
    "M31_VIF_1920X1080_422_10_60p",
    "M31_VIF_3840X2160_420_8_30p",
    "M31_VIF_3840X2160_420_8_50p",
    "M31_VIF_3840X2160_420_8_5994p",
    "M31_VIF_3840X2160_420_8_60p",
    "M31_VIF_3840X2160_420_10_50p",
    "M31_VIF_3840X2160_420_10_5994p",
    "M31_VIF_3840X2160_420_10_60p",
    "M31_VIF_3840X2160_422_10_30p",
    "M31_VIF_3840X2160_422_10_50p",
    "M31_VIF_3840X2160_422_10_5994p",
    "M31_VIF_3840X2160_422_10_60p",
};

// Indexed by the error number, so texts must stay in the order of the enumeration: 1 is "Invalid
// channel" and 37 "Invalid configuration". Entries 17 to 19 tell apart which part of a response
// failed to arrive in time. A new error needs its text at the matching position and a larger
// bound; until then KDR7IpErrorEnumToString reports it as unknown.
const char * const kIpErrorTexts[38] = {
    "",
    "Invalid channel",
    "Invalid format",
    "Invalid bit depth",
    "Invalid height in ull mode",
    "Invalid number of levels in ull mode",
    "Ull mode not supported",
    "MivoIP card not ready",
    "Host software does not match device firmware",
    "SFP 1 not configured",
    "SFP 2 not configured",
    "Invalid IGMP version",
    "Failed to retrieve MAC address from ARP table",
    "Not supported for by this firmware",
    "Could not write SOM to MB",
    "Could not write sequence number to MB",
    "Could not write count to MB",
    "MB response timeout (no SOM)",
    "MB response timeout (no sequence number)",
    "MB response timeout (no bytecount)",
    "Response exceeds FIFO length",
    "No response from MB",
    "AcquireMailBoxLock timeout",
    "Invalid response from MB",
    "Invalid response size from MB",
    "MAC Address not found in response from MB",
    "MB Status Failure",
    "PTP Grand Master Info not found",
    "SDP too long",
    "SDP not found",
    "SDP is empty",
    "SDP is not valid",
    "Invalid SDP URL",
    "SDP does not contain video",
    "SDP does not contain audio",
    "SDP does not contain metadata",
    "SFP data not found",
    "Invalid configuration",
};
// clang-format on

template <size_t N>
const EnumText * Find(const EnumText (&table)[N], uint32_t value) {
    // One past the last row. N is deduced from the array argument, so the length follows the table
    // by itself; passing a pointer instead of an array would not compile.
    const EnumText * end = table + N;
    // Finds the first row whose key is not below the value, in a number of steps that grows with
    // the logarithm of the table size. That is the wanted row only if the value is present: in
    // kTaskMode a search for 100 stops at 255. Rows out of ascending order would break the search
    // without an error.
    const EnumText * it = std::lower_bound(table, end, value,
                                           [](const EnumText & e, uint32_t v) { return e.value < v; });
    // The end test has to come first, because a value above the last key yields a position past
    // the table that must not be read. The key comparison then rejects a value that falls into a
    // gap.
    return (it != end && it->value == value) ? it : nullptr;
}

// Pattern of the text family: identifier or compact text of a named value,
// the catch-all texts otherwise.
template <size_t N>
std::string Text(const EnumText (&table)[N], uint32_t value, bool compact,
                 const char * otherIdent = "", const char * otherCompact = "") {
    // The enumerations reach this point converted to uint32_t, so a negative enumerator is looked
    // up as its unsigned 32-bit value; -1 finds the row 0xFFFFFFFF of kInputCrosspoint.
    const EnumText * e = Find(table, value);
    // A value without a row is an expected case: hardware fields and newer enumerators can hold
    // numbers the table does not name. The caller chooses the fallback separately for each form,
    // and functions that pass none use the defaults.
    if (!e)
        return compact ? otherCompact : otherIdent;
    // The result is a copy in a std::string, so callers may change it or keep it, unlike the
    // pointer that Ident returns.
    return compact ? e->compact : e->ident;
}

// Lookup for the functions that return a C string. It knows the identifier form only. The pointer
// refers to a string literal or to the fallback literal, is never null, stays valid for the life
// of the program and must not be freed.
template <size_t N>
const char * Ident(const EnumText (&table)[N], uint32_t value) {
    // Goes through the same Find as Text, so the two families agree on which values have a name:
    // KDR7StandardString(1) and KDR7StandardToString(1, false) both give KDR7_STANDARD_720.
    const EnumText * e = Find(table, value);
    // An unknown value yields a literal and not a null pointer, so the result can be streamed or
    // turned into a std::string without a test.
    return e ? e->ident : "";
}

// The counterpart of Find for the video formats, whose rows have three texts and thus another
// type. It returns the row itself, leaving the choice between identifier, field-rate name and
// frame-rate name to the caller.
const VideoFormatText * FindFormat(uint32_t value) {
    const VideoFormatText * end = std::end(kVideoFormat);
    // Binary search again, so kVideoFormat has to stay in ascending order across its groups. For
    // 31, which has no row, the search stops at 32; for 415 it runs to the end.
    const VideoFormatText * it = std::lower_bound(std::begin(kVideoFormat), end, value,
                                                  [](const VideoFormatText & e, uint32_t v) { return e.value < v; });
    // Both cases of the search above end in a null pointer here: the position past the end is
    // caught before it is read, and 32 is not equal to 31. Both callers test for null.
    return (it != end && it->value == value) ? it : nullptr;
}

// Joins a prefix and two numbers with one separator character: an empty-handed caller is not a
// case, since both numbers are printed even when they are equal. ChannelGroupText uses it for both
// of its forms, with '-' for the compact text and '_' for the identifier.
std::string ChannelRange(const char * prefix, unsigned first, unsigned last, char sep) {
    // Ample for the present callers: the longest result is "KDR7_AudioChannel127_128", 24
    // characters and the terminator. A longer prefix would be cut off by snprintf and not written
    // past the buffer.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%u%c%u", prefix, first, sep, last);
    return buf;
}

// Turns a zero-based group number into the one-based channels it covers. `count` is the number of
// groups and `width` the channels in each; the three callers use 64 by 2, 32 by 4 and 16 by 8,
// which comes to 128 channels every time. Computing the names this way takes the place of three
// tables, and relies on the identifiers following one pattern.
std::string ChannelGroupText(uint32_t n, uint32_t count, uint32_t width, bool compact, const char * invalid) {
    // Refuses a group past the last one before any arithmetic is done. The text in `invalid` is
    // used for the identifier form; the compact form has a fallback of its own.
    if (n >= count)
        return compact ? "" : invalid;
    // For group 5 of width 2 the first channel is 5 * 2 + 1 = 11 and the last 5 * 2 + 2 = 12;
    // group 0 starts at channel 1. The range check above keeps the result at 128 or less, so
    // nothing can overflow.
    const unsigned first = n * width + 1, last = n * width + width;
    // Group 5 of width 2 reads "11-12" in the compact form and "KDR7_AudioChannel11_12" as an
    // identifier.
    return compact ? ChannelRange("", first, last, '-') : ChannelRange("KDR7_AudioChannel", first, last, '_');
}

// Codec preset compact text, built from the identifier's parts:
// "M31_FILE_720X480_420_8_5994i" -> "FILE 720x480 420 Planar 8 Bit 59.94i".
std::string M31CompactText(uint32_t preset) {
    // No range check here: the caller, KDR7M31VideoPresetToString, has already refused numbers
    // past the end of the table. Another caller would have to do the same.
    std::string id = kM31PresetIdents[preset];
    std::vector<std::string> parts;
    // Every identifier in the table begins with the same four characters, so the split can start
    // at a fixed position and the first part is the group, FILE or VIF.
    size_t start = 4;  // after "M31_"
    // The last part has no underscore after it. Its end is then set to the length of the string,
    // which moves `start` to one past that length and ends the loop after the part has been
    // stored.
    while (start <= id.size()) {
        size_t pos = id.find('_', start);
        if (pos == std::string::npos)
            pos = id.size();
        // For preset 0 the parts become FILE, 720X480, 420, 8 and 5994i. Positions 0 to 4 exist
        // for every identifier of the table, and the code below reads them without checking the
        // count.
        parts.push_back(id.substr(start, pos - start));
        start = pos + 1;
    }
    // parts: group, WxH, sampling, depth, rate+scan [, "IF"]
    std::string raster = parts[1];
    // The identifiers write the raster with a capital X, because that is how the constants are
    // spelled; the readable text uses a small one, so 720X480 becomes 720x480.
    std::replace(raster.begin(), raster.end(), 'X', 'x');
    std::string rate = parts[4];
    // The scan letter, i or p, is the last character of the rate part. It is taken off first so
    // that the remaining digits can be compared as a whole, and is put back at the end.
    const char scan = rate.back();
    rate.pop_back();
    // Two presets keep the rate without a decimal point: 93 and 96, the 4096X2160 presets at
    // 5994p. Preset 93 reads "FILE 4096x2160 420 Planar 10 Bit 5994p". These are positions in
    // kM31PresetIdents and have to be adjusted if entries are inserted before them.
    const bool keepDigits = (preset == 93 || preset == 96);
    // Only these two spellings gain a decimal point, after the second digit: 5994 becomes 59.94
    // and 2997 becomes 29.97. Other rates are used as the identifier has them, so 60 stays 60 and
    // 2398 stays 2398.
    if ((rate == "2997" || rate == "5994") && !keepDigits)
        rate = rate.substr(0, 2) + "." + rate.substr(2);
    // Fixed word order around the parts. Preset 98 is the first of the VIF group and gives "VIF
    // 720x480 420 Planar 8 Bit 59.94i".
    std::string text = parts[0] + " " + raster + " " + parts[2] + " Planar " + parts[3] + " Bit " + rate + scan;
    // The size test protects the access to the sixth part, which just two identifiers have,
    // presets 96 and 97. Preset 97 gives "FILE 4096x2160 422 Planar 10 Bit 60p IOnly".
    if (parts.size() > 5 && parts[5] == "IF")
        text += " IOnly";
    return text;
}

}  // namespace

// ---- General enumerations

std::string KDR7ChannelToString(KDR7Channel v, bool c) { return Text(kChannel, v, c); }
// The flag `c` picks the compact text, as it does in the functions around it: value 1 gives "96
// kHz" when it is true and KDR7_AUDIO_96K when it is false.
std::string KDR7AudioRateToString(KDR7AudioRate v, bool c) { return Text(kAudioRate, v, c); }
// With `c` true the result is the size as text, for example 4MB for value 1. It is meant for
// reading; a calculation needs the byte count from elsewhere.
std::string KDR7AudioBufferSizeToString(KDR7AudioBufferSize v, bool c) { return Text(kAudioBufferSize, v, c); }
std::string KDR7AudioLoopBackToString(KDR7AudioLoopBack v, bool c) { return Text(kAudioLoopBack, v, c, "???", "???"); }
std::string KDR7EmbeddedAudioClockToString(KDR7EmbeddedAudioClock v, bool c) {
    return Text(kEmbeddedAudioClock, v, c, "???", "???");
}
// The support log calls this with `c` false and so prints KDR7_STANDARD_TASKS rather than
// Standard. Changing an identifier in the table changes that line of the report.
std::string KDR7TaskModeToString(KDR7EveryFrameTaskMode v, bool c) { return Text(kTaskMode, v, c); }
// Also called with numbers that were never enumerators: the support log casts a vector position to
// the type. A position past the table therefore has to be harmless, and it is, since the search
// rejects it and the default text is returned.
std::string KDR7TCIndexToString(KDR7TCIndex v, bool c) { return Text(kTCIndex, v, c); }
// Takes the enumeration value, not a size: passing 8 prints the text for 18MB, while 8MB is value
// 2.
std::string KDR7FramesizeToString(KDR7Framesize v, bool c) { return Text(kFramesize, v, c); }
// The support log writes its own "Input " and "Output" with padding and does not call this
// function for its table, so a changed text here does not alter that column.
std::string KDR7ModeToString(KDR7Mode v, bool c) { return Text(kMode, v, c); }
// Value 1 gives tall and value 2 taller in the compact form. The lower-case texts are what a
// comparison against this result has to expect.
std::string KDR7VANCModeToString(KDR7VANCMode v, bool c) { return Text(kVANCMode, v, c); }
// Looks in the mode table and not in the one for input control. Both value types start at 0, so
// the parameter type is what keeps the two apart.
std::string KDR7MixerKeyerModeToString(KDR7MixerKeyerMode v, bool c) { return Text(kMixerKeyerMode, v, c); }
// The function's name leaves out the word Keyer that its parameter type has. A value of 0 gives
// FullRaster in the compact form.
std::string KDR7MixerInputControlToString(KDR7MixerKeyerInputControl v, bool c) { return Text(kMixerInputControl, v, c); }
// A value of 1 gives Off, and 0 gives LegalSDI. The result should be compared by its whole text,
// since LegalSDI and LegalBroadcast begin alike.
std::string KDR7VideoLimitingToString(KDR7VideoLimiting v, bool c) { return Text(kVideoLimiting, v, c); }
// The compact form drops the common prefix, so KDR7_BreakoutCableXLR becomes XLR.
std::string KDR7BreakoutTypeToString(KDR7BreakoutType v, bool c) { return Text(kBreakoutType, v, c); }
// Unlike its neighbours this name ends in Str. The parameter names one region or the row for all
// of them at 65535; a sum of two regions is not understood as a combination but looked up as a
// number of its own.
std::string KDR7AncDataRgnToStr(KDR7AncillaryDataRegion v, bool c) { return Text(kAncDataRgn, v, c); }
// The compact text may hold the two-byte multiplication sign, so a consumer has to treat the
// result as UTF-8. Value 2 is an example, the 14 by 9 zoom.
std::string KDR7UpConvertModeToString(KDR7UpConvertMode v, bool c) { return Text(kUpConvertMode, v, c); }
// Value 3 is the one whose compact text contains the two-byte multiplication sign. The values are
// not interchangeable with those for up-conversion: 1 is Cropped here and the pillar box there.
std::string KDR7DownConvertModeToString(KDR7DownConvertMode v, bool c) { return Text(kDownConvertMode, v, c); }
// Value 5, pass-through, is the highest with a name; 6 and above take the default text. Value 4
// carries the UTF-8 multiplication sign in its compact form.
std::string KDR7IsoConvertModeToString(KDR7IsoConvertMode v, bool c) { return Text(kIsoConvertMode, v, c); }
// Expects the index 0 to 2. Passing the number of bits itself, say 10, finds no row.
std::string KDR7HDMIBitDepthToString(KDR7HDMIBitDepth v, bool c) { return Text(kHDMIBitDepth, v, c); }
// Expects 0 or 1. Passing a channel count of 2 or 8 finds no row and yields the default text.
std::string KDR7HDMIAudioChannelsToString(KDR7HDMIAudioChannels v, bool c) { return Text(kHDMIAudioChannels, v, c); }
// Value 1 gives DVI in the compact form and KDR7_HDMIProtocolDVI otherwise.
std::string KDR7HDMIProtocolToString(KDR7HDMIProtocol v, bool c) { return Text(kHDMIProtocol, v, c); }
// Value 1 gives Full. The text names the range only and says nothing about the bit depth, which
// has its own function.
std::string KDR7HDMIRangeToString(KDR7HDMIRange v, bool c) { return Text(kHDMIRange, v, c); }
// Value 1 gives RGB and 2 gives YCbCr. KDR7ColorCorrectionModeToString uses the same two words for
// the same numbers, so in a report they need a label.
std::string KDR7HDMIColorSpaceToString(KDR7HDMIColorSpace v, bool c) { return Text(kHDMIColorSpace, v, c); }
// Value 1 gives Dolby. Anything above 1 has no row and takes the default text.
std::string KDR7AudioFormatToString(KDR7AudioFormat v, bool c) { return Text(kAudioFormat, v, c); }
// Value 0 gives SDI1. The offset of one lies in the table, so callers pass the enumeration value
// as it is and add nothing.
std::string KDR7EmbeddedAudioInputToString(KDR7EmbeddedAudioInput v, bool c) { return Text(kEmbeddedAudioInput, v, c); }
// Value 0 gives SDI in the compact form although the identifier says embedded, so a search in a
// report has to look for SDI.
std::string KDR7AudioSourceToString(KDR7AudioSource v, bool c) { return Text(kAudioSource, v, c); }

// Lets several numbers be added in one expression, as in s << 1 << 2 << 2, which leaves {1, 2}
// since a set drops duplicates. The left operand is a set and not a stream, so nothing is printed.
// The operator is in the global namespace and its operands are library or built-in types, so code
// inside a namespace with an operator<< of its own does not find it without a using declaration.
std::set<uint32_t> & operator<<(std::set<uint32_t> & s, uint32_t value) {
    s.insert(value);
    // Returns the set that was passed in and not a copy, which is what makes a chain add to the
    // same set.
    return s;
}

// ---- Routing

std::string KDR7InputCrosspointIDToString(KDR7InputCrosspointID v, bool c) { return Text(kInputCrosspoint, v, c); }
// Names a source; KDR7InputCrosspointIDToString names a destination. The numbers overlap, so the
// type matters: 1 is SDI In 1 here and FB 1 there. The stream printer for a vector of sources,
// further down, calls this with `c` false.
std::string KDR7OutputCrosspointIDToString(KDR7OutputCrosspointID v, bool c) { return Text(kOutputCrosspoint, v, c); }
std::string KDR7WidgetIDToString(KDR7WidgetID v, bool c) { return Text(kWidgetID, v, c); }
// Gives the kind only. A message about one particular widget needs KDR7WidgetIDToString, as two
// widgets of one kind read alike here.
std::string KDR7WidgetTypeToString(KDR7WidgetType v, bool c) { return Text(kWidgetType, v, c); }

// ---- Video format and standard

std::string KDR7VideoFormatToString(KDR7VideoFormat v, bool frameRateForm) {
    const VideoFormatText * f = FindFormat(v);
    // A null row means that the format has no name: zero, a gap such as 31, or a number past the
    // table. Those read Unknown, in both forms.
    if (!f)
        return "Unknown";
    // The flag has another meaning here than `c` elsewhere: both choices are display names, and
    // the identifier comes from KDR7VideoFormatString. For value 2, false gives 1080i59.94 and
    // true gives 1080i29.97. The support log passes false and so shows field rates.
    return frameRateForm ? f->frameName : f->name;
}

// Value 0 gives 1080i and 4 gives 1080p in the compact form. The identifiers of the same table are
// also served by KDR7StandardString, without a copy.
std::string KDR7StandardToString(KDR7Standard v, bool c) { return Text(kStandard, v, c); }

// ---- Remaining enumerations

std::string KDR7FrameBufferFormatToString(KDR7FrameBufferFormat v, bool c) { return Text(kFrameBufferFormat, v, c); }
// KDR7_FG_INVALID has no row, so this function gives it the default text, while
// KDR7FrameGeometryString returns its identifier. The two differ in that one case.
std::string KDR7FrameGeometryToString(KDR7FrameGeometry v, bool c) { return Text(kFrameGeometry, v, c); }
std::string KDR7FrameRateToString(KDR7FrameRate v, bool c) { return Text(kFrameRate, v, c); }
// Value 5 gives SDI1. The same compact text comes from KDR7OutputDestinationToString for value 2,
// so a report has to state the direction.
std::string KDR7InputSourceToString(KDR7InputSource v, bool c) { return Text(kInputSource, v, c); }
// Value 2 gives SDI1 and value 1 gives HDMI, without a number, as the table has a single HDMI
// output.
std::string KDR7OutputDestinationToString(KDR7OutputDestination v, bool c) { return Text(kOutputDestination, v, c); }
// Value 3 gives Free Run and value 0 gives Reference In. The compact texts are written for
// display, with blanks, and are poor keys for a file format; the identifier form is the steadier
// choice.
std::string KDR7ReferenceSourceToString(KDR7ReferenceSource v, bool c) { return Text(kReferenceSource, v, c); }
// Value 2 gives Immediate. Value 0 is field synchronisation, so a mode left at zero does not read
// as immediate.
std::string KDR7RegisterWriteModeToString(KDR7RegisterWriteMode v, bool c) { return Text(kRegisterWriteMode, v, c); }
std::string VireRoroveruzVidProcModeToString(VireRoroveruzVidProcMode v, bool c) {
    return Text(kVidProcMode, v, c, "??", "??");
}
std::string KDR7ColorCorrectionModeToString(KDR7ColorCorrectionMode v, bool c) {
    return Text(kColorCorrectionMode, v, c, "??", "??");
}
// The fallback is a whole phrase because gaps are a normal outcome here: 25 and 48 lie between
// known types and still have no name.
std::string KDR7BitfileTypeToString(KDR7BitfileType v, bool c) {
    return Text(kBitfileType, v, c, "(bad bitfile type)", "(bad bitfile type)");
}

std::string KDR7M31VideoPresetToString(M31VideoPreset v, bool c) {
    // Guards both the direct index and M31CompactText. The comparison is made as an unsigned size,
    // so a negative value turns into a very large one and is refused as well. std::size follows
    // the array's bound of 143.
    if (v >= std::size(kM31PresetIdents))
        return "";
    // The compact text is put together anew at every call, whereas the identifier is a copy of the
    // table entry. For preset 0 they are "FILE 720x480 420 Planar 8 Bit 59.94i" and
    // M31_FILE_720X480_420_8_5994i.
    return c ? M31CompactText(v) : kM31PresetIdents[v];
}

// Wraps the C string version further down, which does the range check and does not return a null
// pointer; a null here would be undefined behaviour in the std::string constructor. There is no
// compact form, so there is no flag.
std::string KDR7InterruptEnumToString(INTERRUPT_ENUMS v) { return KDR7InterruptEnumString(v); }

// Has a single form, a message for people. The numeric code is not part of it, so a log that needs
// the code has to add it.
std::string KDR7IpErrorEnumToString(KDR7IpError v) {
    // Compares as an unsigned size, so negative codes end here too. The first unknown code is 38,
    // the length of the table.
    if (v >= std::size(kIpErrorTexts))
        return "Unknown IP error";
    return kIpErrorTexts[v];
}

// ---- Composed from numbers

std::string KDR7AudioSystemToString(KDR7AudioSystem v, bool c) {
    // Every value above the eighth system counts as no audio, not just the invalid enumerator. The
    // compact text is then NoAudio, without the usual prefix.
    if (v > KDR7_AUDIOSYSTEM_8)
        return c ? "NoAudio" : "KDR7_AUDIOSYSTEM_INVALID";
    // Values count from zero and names from one, so 0 gives AudSys1 or KDR7_AUDIOSYSTEM_1. No
    // table is needed because the identifiers differ in the number alone.
    return (c ? "AudSys" : "KDR7_AUDIOSYSTEM_") + std::to_string(v + 1);
}

std::string KDR7AudioChannelPairToString(KDR7AudioChannelPair v, bool c) {
    // 64 pairs of two channels. Value 0 gives "1-2" and value 63, the last, "127-128"; 64 is
    // refused.
    return ChannelGroupText(v, 64, 2, c, "KDR7_AUDIO_CHANNEL_PAIR_INVALID");
}
std::string KDR7AudioChannelQuadToString(KDR7Audio4ChannelSelect v, bool c) {
    // 32 groups of four channels. Value 1 gives "5-8" or KDR7_AudioChannel5_8, and 32 is refused.
    return ChannelGroupText(v, 32, 4, c, "KDR7_AUDIO_CHANNEL_QUAD_INVALID");
}
std::string KDR7AudioChannelOctetToString(KDR7Audio8ChannelSelect v, bool c) {
    // 16 groups of eight channels. Value 1 gives "9-16" or KDR7_AudioChannel9_16, and 16 is
    // refused.
    return ChannelGroupText(v, 16, 8, c, "KDR7_AUDIO_CHANNEL_OCTET_INVALID");
}

// Has no identifier form: the result is a direction and a one-based number. It relies on the
// helpers of kdr7utils.h to recognise an input and to find its index.
std::string KDR7CrosspointToString(KDR7Crosspoint v) {
    // Inputs are tested first. The index is counted from zero, hence the added one: index 0 reads
    // "Capture 1".
    if (IsKDR7CrosspointInput(v))
        return "Capture " + std::to_string(GetIndexForKDR7CrosspointInput(v) + 1);
    // Reached by every value that the test above does not recognise as an input, so the word
    // Playout means "not an input" here. Index 0 reads "Playout 1".
    return "Playout " + std::to_string(GetIndexForKDR7CrosspointChannel(v) + 1);
}

// ---- Legacy constant names

const char * KDR7StandardString(KDR7Standard v) { return Ident(kStandard, v); }
// Returns the same identifier as KDR7FrameBufferFormatToString with `c` false, but as a pointer to
// a literal and without an allocation.
const char * KDR7FrameBufferFormatString(KDR7FrameBufferFormat v) { return Ident(kFrameBufferFormat, v); }

// The invalid geometry is answered before the lookup, since kFrameGeometry ends at 19 with a real
// raster and has no row for it. Other unknown values still take the fallback of Ident.
const char * KDR7FrameGeometryString(KDR7FrameGeometry v) {
    return v == KDR7_FG_INVALID ? "KDR7_FG_INVALID" : Ident(kFrameGeometry, v);
}

// Works like KDR7FrameGeometryString: the invalid constant is tested first because kFrameRate does
// not spell it. KDR7_FRAMERATE_UNKNOWN is a separate identifier with a row of its own at 0.
const char * KDR7FrameRateString(KDR7FrameRate v) {
    return v == KDR7_FRAMERATE_INVALID ? "KDR7_FRAMERATE_INVALID" : Ident(kFrameRate, v);
}

// The only function here that gives the identifier of a video format. Unlike the display name it
// is unique for each value: 80 gives KDR7_FORMAT_4x1920x1080psf_2398 and 200 gives
// KDR7_FORMAT_3840x2160psf_2398.
const char * KDR7VideoFormatString(KDR7VideoFormat v) {
    const VideoFormatText * f = FindFormat(v);
    // Tests the row for null because FindFormat, unlike Ident, has no fallback text of its own.
    return f ? f->ident : "";
}

// Covers registers 0 to 511. Higher numbers, such as the 3072 to 4095 that the support log adds
// for a card with a route ROM, are not named by this table and take the fallback. The parameter is
// unsigned, so one comparison is a complete range check.
const char * KDR7RegisterNameString(unsigned int registerNumber) {
    return registerNumber < std::size(kdr7RegStrings) ? kdr7RegStrings[registerNumber] : "";
}

// Takes a plain number so that a raw interrupt index can be passed. Value 2 gives eInput1 and
// value 40, the last, eOutput8. KDR7InterruptEnumToString builds on it and depends on the result
// never being null.
const char * KDR7InterruptEnumString(unsigned int kind) {
    return kind < std::size(kInterruptNames) ? kInterruptNames[kind] : "";
}

// ---- Stream printers

std::ostream & operator<<(std::ostream & os, const std::vector<KDR7OutputCrosspointID> & value) {
    os << "[";
    // The index doubles as the test for the first element, which gets no comma before it. An empty
    // vector skips the loop and prints [].
    for (size_t i = 0; i < value.size(); ++i)
        os << (i ? "," : "") << KDR7OutputCrosspointIDToString(value[i], false);
    // Closes the bracket and returns the stream, so the printer can stand in the middle of a
    // longer output chain.
    return os << "]";
}

// Shared body of the two printers below. It works for any container whose elements can be bound to
// a const std::string reference, and prints them in the container's own order.
template <typename C>
static std::ostream & PrintJoined(std::ostream & os, const C & items) {
    // A flag instead of an index, because a set has no positions to count with.
    bool first = true;
    for (const std::string & s : items) {
        // The separator goes before every item but the first, so nothing trails after the last
        // one, and an empty container prints nothing at all. Items are not quoted: one that
        // contains ", " cannot be told from two.
        if (!first)
            os << ", ";
        os << s;
        first = false;
    }
    return os;
}

// Keeps the order of the vector, duplicates included: {"b", "a", "b"} prints "b, a, b". Unlike the
// crosspoint printer it adds no brackets.
std::ostream & operator<<(std::ostream & os, const std::vector<std::string> & value) { return PrintJoined(os, value); }
// A set is already sorted and free of duplicates, so the same three items print as "a, b". Like
// the other printers it lives in the global namespace while its operands belong to std, so code in
// a namespace with its own operator<< needs a using declaration to reach it.
std::ostream & operator<<(std::ostream & os, const std::set<std::string> & value) { return PrintJoined(os, value); }
