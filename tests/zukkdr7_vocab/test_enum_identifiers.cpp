// Every enumerator of the shared header reads back as its own identifier.
// Kept next to the header by hand: an enumerator added to kdr7types.h goes into
// its table here, so a text table that misses it fails this test.
#include "kdr7enumstrings.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Checks that the enum-to-text functions return, for each value listed here, the exact spelling of
// its identifier. Each table holds value and name pairs that the macro E builds from one token, so
// the number comes from the header and the expected text from the source spelling. The single test
// at the end walks the tables: most go through ExpectIdents, which casts the number back to its
// enum type and calls the matching function, and three are looped over directly because their
// functions are called differently. The tables are constant and share no state, so their order
// does not matter.
struct Named {
    // Holds the enumerator as a plain number, so one struct serves all the enum types. The enum
    // type is lost here and is put back by a cast at the call. Values must be non-negative and fit
    // in 32 bits, because brace initialisation rejects a constant that would be narrowed.
    uint32_t value;
    // Points at a string literal made by E, which lives for the whole program, so nothing has to
    // own or free it. It is the expected text in the comparisons and also what a failure message
    // prints to identify the row.
    const char * name;
};

// The # operator turns the argument into text before any macro expansion, so E(KDR7_CHANNEL1)
// becomes {KDR7_CHANNEL1, "KDR7_CHANNEL1"}. Value and text cannot drift apart, and a misspelt
// identifier stops the build instead of giving a wrong expectation. The first use of x needs an
// implicit conversion to uint32_t, which unscoped enumerators have and enum class members do not.
// The macro is undefined after the last table so that its short name does not reach the code
// below.
#define E(x) {x, #x}

// This table, like those after it that are called k plus a function name, is paired by hand with
// that function in the test. The array size is left to the compiler: channels 1 to 8 plus the
// invalid marker give nine rows, and a new row is picked up without changing a count. The invalid
// marker is listed because it too must read back as its own name.
const Named kKDR7ChannelToString[] = {
    E(KDR7_CHANNEL1), E(KDR7_CHANNEL2), E(KDR7_CHANNEL3), E(KDR7_CHANNEL4), E(KDR7_CHANNEL5),
    E(KDR7_CHANNEL6), E(KDR7_CHANNEL7), E(KDR7_CHANNEL8), E(KDR7_CHANNEL_INVALID),
};

// The expected text is the full identifier, such as "KDR7_AUDIO_48K", and not a display form such
// as "48K". A function that shortened the name would fail on the first row.
const Named kKDR7AudioRateToString[] = {
    E(KDR7_AUDIO_48K), E(KDR7_AUDIO_96K), E(KDR7_AUDIO_192K), E(KDR7_AUDIO_RATE_INVALID),
};

// The last row is named like a count, not like a buffer size, yet it is an enumerator and so has
// to return its own name. Its mixed case, KDR7_MAX_NUM_AudioBufferSizes, must be matched letter
// for letter.
const Named kKDR7AudioBufferSizeToString[] = {
    E(KDR7_AUDIO_BUFFER_STANDARD), E(KDR7_AUDIO_BUFFER_BIG), E(KDR7_MAX_NUM_AudioBufferSizes),
};

// Two rows and no invalid marker, so the test says nothing about what the function returns for a
// number outside off and on.
const Named kKDR7AudioLoopBackToString[] = {
    E(KDR7_AUDIO_LOOPBACK_OFF), E(KDR7_AUDIO_LOOPBACK_ON),
};

// The shared prefix KDR7_EMBEDDED_AUDIO_CLOCK_ is part of the expected text. It also sets these
// names apart from the KDR7_EMBEDDED_AUDIO_INPUT_ family, which has its own table and function
// further down.
const Named kKDR7EmbeddedAudioClockToString[] = {
    E(KDR7_EMBEDDED_AUDIO_CLOCK_REFERENCE), E(KDR7_EMBEDDED_AUDIO_CLOCK_VIDEO_INPUT),
    E(KDR7_EMBEDDED_AUDIO_CLOCK_INVALID),
};

// The word order differs inside this set: three names end in TASKS while the marker is
// KDR7_TASK_MODE_INVALID. Text put together from one common prefix would therefore not match all
// four rows.
const Named kKDR7TaskModeToString[] = {
    E(KDR7_DISABLE_TASKS), E(KDR7_STANDARD_TASKS), E(KDR7_OEM_TASKS), E(KDR7_TASK_MODE_INVALID),
};

// Row order carries no meaning, since each row brings its own value; SDI5 can follow LTC2 without
// harm. To check the set by eye, count SDI1 to SDI8 in three forms (plain, _LTC and _2), which
// makes 24, then add DEFAULT, LTC1, LTC2 and INVALID for 28 rows. LTC1 and SDI1_LTC are different
// entries, so swapping their texts would fail both.
const Named kKDR7TCIndexToString[] = {
    E(KDR7_TCINDEX_DEFAULT), E(KDR7_TCINDEX_SDI1), E(KDR7_TCINDEX_SDI2), E(KDR7_TCINDEX_SDI3),
    E(KDR7_TCINDEX_SDI4), E(KDR7_TCINDEX_SDI1_LTC), E(KDR7_TCINDEX_SDI2_LTC), E(KDR7_TCINDEX_LTC1),
    E(KDR7_TCINDEX_LTC2), E(KDR7_TCINDEX_SDI5), E(KDR7_TCINDEX_SDI6), E(KDR7_TCINDEX_SDI7),
    E(KDR7_TCINDEX_SDI8), E(KDR7_TCINDEX_SDI3_LTC), E(KDR7_TCINDEX_SDI4_LTC), E(KDR7_TCINDEX_SDI5_LTC),
    E(KDR7_TCINDEX_SDI6_LTC), E(KDR7_TCINDEX_SDI7_LTC), E(KDR7_TCINDEX_SDI8_LTC), E(KDR7_TCINDEX_SDI1_2),
    E(KDR7_TCINDEX_SDI2_2), E(KDR7_TCINDEX_SDI3_2), E(KDR7_TCINDEX_SDI4_2), E(KDR7_TCINDEX_SDI5_2),
    E(KDR7_TCINDEX_SDI6_2), E(KDR7_TCINDEX_SDI7_2), E(KDR7_TCINDEX_SDI8_2), E(KDR7_TCINDEX_INVALID),
};

// The sizes are not in ascending order: 2, 4, 8 and 16 come first, then 6, 10, 12 and so on up to
// 32. That makes the 16 even sizes from 2 to 32 plus the invalid marker. Sorting the rows would
// change nothing, because a row's position is never used as a value.
const Named kKDR7FramesizeToString[] = {
    E(KDR7_FRAMESIZE_2MB), E(KDR7_FRAMESIZE_4MB), E(KDR7_FRAMESIZE_8MB), E(KDR7_FRAMESIZE_16MB),
    E(KDR7_FRAMESIZE_6MB), E(KDR7_FRAMESIZE_10MB), E(KDR7_FRAMESIZE_12MB), E(KDR7_FRAMESIZE_14MB),
    E(KDR7_FRAMESIZE_18MB), E(KDR7_FRAMESIZE_20MB), E(KDR7_FRAMESIZE_22MB), E(KDR7_FRAMESIZE_24MB),
    E(KDR7_FRAMESIZE_26MB), E(KDR7_FRAMESIZE_28MB), E(KDR7_FRAMESIZE_30MB), E(KDR7_FRAMESIZE_32MB),
    E(KDR7_FRAMESIZE_INVALID),
};

// KDR7_MODE_INVALID is close to KDR7_TASK_MODE_INVALID and KDR7_VANCMODE_INVALID. Each belongs to
// a different function, so keep each marker in the table of its own enum.
const Named kKDR7ModeToString[] = {
    E(KDR7_MODE_DISPLAY), E(KDR7_MODE_CAPTURE), E(KDR7_MODE_INVALID),
};

// TALL is the beginning of TALLER, which is why whole-string equality matters here: a prefix
// comparison would accept "KDR7_VANCMODE_TALL" for both rows.
const Named kKDR7VANCModeToString[] = {
    E(KDR7_VANCMODE_OFF), E(KDR7_VANCMODE_TALL), E(KDR7_VANCMODE_TALLER), E(KDR7_VANCMODE_INVALID),
};

// These names have no underscore after KDR7, unlike most of the tables above. The text must keep
// that form, so "KDR7_MIXERMODE_MIX" would be a mismatch for KDR7MIXERMODE_MIX.
const Named kKDR7MixerKeyerModeToString[] = {
    E(KDR7MIXERMODE_FOREGROUND_ON), E(KDR7MIXERMODE_MIX), E(KDR7MIXERMODE_SPLIT),
    E(KDR7MIXERMODE_FOREGROUND_OFF), E(KDR7MIXERMODE_INVALID),
};

// SHAPED is contained in UNSHAPED, so the two rows differ by just two letters. Both are checked in
// full, and exchanging their texts would give two failures.
const Named kKDR7MixerInputControlToString[] = {
    E(KDR7MIXERINPUTCONTROL_FULLRASTER), E(KDR7MIXERINPUTCONTROL_SHAPED), E(KDR7MIXERINPUTCONTROL_UNSHAPED),
    E(KDR7MIXERINPUTCONTROL_INVALID),
};

// LEGALSDI and LEGALBROADCAST are separate rows around OFF, so text that stopped at "LEGAL" would
// satisfy neither of them.
const Named kKDR7VideoLimitingToString[] = {
    E(KDR7_VIDEOLIMITING_LEGALSDI), E(KDR7_VIDEOLIMITING_OFF), E(KDR7_VIDEOLIMITING_LEGALBROADCAST),
    E(KDR7_VIDEOLIMITING_INVALID),
};

// Three names carry the word Breakout and the other six are bare box names such as KDR7_MBox.
// KDR7_MBox and KDR7_MLBox differ by one letter, so take care when editing either text. There is
// no invalid marker in this set.
const Named kKDR7BreakoutTypeToString[] = {
    E(KDR7_BreakoutNone), E(KDR7_BreakoutCableXLR), E(KDR7_BreakoutCableBNC), E(KDR7_MBox), E(KDR7_MLBox),
    E(KDR7_M3Box), E(KDR7_MUlqBox), E(KDR7_MUlvoPlusBox), E(KDR7_M3GBox),
};

// The table name ends in ToStr and not ToString because it copies the name of its function.
// KDR7_AncRgn_All is checked as one more ordinary row and is not expanded into a list of the
// regions.
const Named kKDR7AncDataRgnToStr[] = {
    E(KDR7_AncRgn_Field1), E(KDR7_AncRgn_Field2), E(KDR7_AncRgn_MonField1), E(KDR7_AncRgn_MonField2),
    E(KDR7_AncRgn_All),
};

// The ratios are written inside the identifiers, as in KDR7_UpConvertPillarbox4x3 and
// KDR7_UpConvertZoom14x9, with a small x and no separator. The expected text keeps them exactly
// that way.
const Named kKDR7UpConvertModeToString[] = {
    E(KDR7_UpConvertAnamorphic), E(KDR7_UpConvertPillarbox4x3), E(KDR7_UpConvertZoom14x9),
    E(KDR7_UpConvertZoomLetterbox), E(KDR7_UpConvertZoomWide),
};

// Anamorphic, Letterbox and 14x9 also occur in the up-convert names, so the KDR7_DownConvert
// prefix is what tells the two sets apart. Text copied from the other function without changing
// the prefix would fail here.
const Named kKDR7DownConvertModeToString[] = {
    E(KDR7_DownConvertLetterbox), E(KDR7_DownConvertCrop), E(KDR7_DownConvertAnamorphic),
    E(KDR7_DownConvert14x9),
};

// Mind the capitals: this set writes LetterBox and PillarBox with a capital B, while the
// up-convert and down-convert names use Letterbox and Pillarbox. The comparison is case-sensitive,
// so "KDR7_IsoLetterbox" would not match.
const Named kKDR7IsoConvertModeToString[] = {
    E(KDR7_IsoLetterBox), E(KDR7_IsoHCrop), E(KDR7_IsoPillarBox), E(KDR7_IsoVCrop), E(KDR7_Iso14x9),
    E(KDR7_IsoPassThrough),
};

// No underscore separates HDMI from the number in these names, so the text for the first row is
// "KDR7_HDMI8Bit" in one piece.
const Named kKDR7HDMIBitDepthToString[] = {
    E(KDR7_HDMI8Bit), E(KDR7_HDMI10Bit), E(KDR7_HDMI12Bit),
};

// The channel count sits in the middle of the name, and the two rows differ in that single digit,
// 2 or 8. Equal texts for both values would fail one of them.
const Named kKDR7HDMIAudioChannelsToString[] = {
    E(KDR7_HDMIAudio2Channels), E(KDR7_HDMIAudio8Channels),
};

// HDMI appears twice in the first name, once for the family and once for the choice. Removing the
// repeated word from KDR7_HDMIProtocolHDMI would break the match.
const Named kKDR7HDMIProtocolToString[] = {
    E(KDR7_HDMIProtocolHDMI), E(KDR7_HDMIProtocolDVI),
};

// SMPTE is in capitals while Full is in mixed case, and both spellings are compared as they stand.
const Named kKDR7HDMIRangeToString[] = {
    E(KDR7_HDMIRangeSMPTE), E(KDR7_HDMIRangeFull),
};

// YCbCr is in mixed case here, as it is in KDR7_CCMODE_YCbCr, but the frame buffer formats write
// YCBCR. The header spelling of each set decides, so do not make them uniform in the text
// functions alone.
const Named kKDR7HDMIColorSpaceToString[] = {
    E(KDR7_HDMIColorSpaceAuto), E(KDR7_HDMIColorSpaceRGB), E(KDR7_HDMIColorSpaceYCbCr),
};

// These rows name the content of the audio, while KDR7AudioSourceToString names where it comes
// from. Both sets start with KDR7_AUDIO_, so a row placed in the wrong one of the two tables would
// still compile.
const Named kKDR7AudioFormatToString[] = {
    E(KDR7_AUDIO_FORMAT_LPCM), E(KDR7_AUDIO_FORMAT_DOLBY),
};

// The numbering starts at 1, and the rows run to VIDEO_8 plus a marker, nine in all. Because the
// value is taken from the enumerator and not from the digit, a row for VIDEO_1 is right whatever
// number the header gives it.
const Named kKDR7EmbeddedAudioInputToString[] = {
    E(KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_1), E(KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_2),
    E(KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_3), E(KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_4),
    E(KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_5), E(KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_6),
    E(KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_7), E(KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_8),
    E(KDR7_EMBEDDED_AUDIO_INPUT_INVALID),
};

// The marker has an extra word, KDR7_AUDIO_SOURCE_INVALID, which the five sources do not have.
// KDR7_AUDIO_EMBEDDED is therefore correct without SOURCE in it.
const Named kKDR7AudioSourceToString[] = {
    E(KDR7_AUDIO_EMBEDDED), E(KDR7_AUDIO_AES), E(KDR7_AUDIO_ANALOG), E(KDR7_AUDIO_HDMI), E(KDR7_AUDIO_MIC),
    E(KDR7_AUDIO_SOURCE_INVALID),
};

// The second data stream is spelt in three ways: KDR7_XptFrameBuffer1DS2Input,
// KDR7_XptSDIOut1InputDS2 and KDR7_XptDualLinkIn1DSInput. Copying the pattern of one family to
// another gives a name that does not compile here, or a text that fails the comparison. A few
// rows, such as KDR7_XptUpdateRegister and KDR7_XptAnalogOutCompositeOut, do not follow the Input
// ending at all.
const Named kKDR7InputCrosspointIDToString[] = {
    E(KDR7_XptFrameBuffer1Input), E(KDR7_XptFrameBuffer1DS2Input), E(KDR7_XptFrameBuffer2Input),
    E(KDR7_XptFrameBuffer2DS2Input), E(KDR7_XptFrameBuffer3Input), E(KDR7_XptFrameBuffer3DS2Input),
    E(KDR7_XptFrameBuffer4Input), E(KDR7_XptFrameBuffer4DS2Input), E(KDR7_XptFrameBuffer5Input),
    E(KDR7_XptFrameBuffer5DS2Input), E(KDR7_XptFrameBuffer6Input), E(KDR7_XptFrameBuffer6DS2Input),
    E(KDR7_XptFrameBuffer7Input), E(KDR7_XptFrameBuffer7DS2Input), E(KDR7_XptFrameBuffer8Input),
    E(KDR7_XptFrameBuffer8DS2Input), E(KDR7_XptCSC1VidInput), E(KDR7_XptCSC1KeyInput),
    E(KDR7_XptCSC2VidInput), E(KDR7_XptCSC2KeyInput), E(KDR7_XptCSC3VidInput), E(KDR7_XptCSC3KeyInput),
    E(KDR7_XptCSC4VidInput), E(KDR7_XptCSC4KeyInput), E(KDR7_XptCSC5VidInput), E(KDR7_XptCSC5KeyInput),
    E(KDR7_XptCSC6VidInput), E(KDR7_XptCSC6KeyInput), E(KDR7_XptCSC7VidInput), E(KDR7_XptCSC7KeyInput),
    E(KDR7_XptCSC8VidInput), E(KDR7_XptCSC8KeyInput), E(KDR7_XptLUT1Input), E(KDR7_XptLUT2Input),
    E(KDR7_XptLUT3Input), E(KDR7_XptLUT4Input), E(KDR7_XptLUT5Input), E(KDR7_XptLUT6Input),
    E(KDR7_XptLUT7Input), E(KDR7_XptLUT8Input), E(KDR7_XptMultiLinkOut1Input),
    E(KDR7_XptMultiLinkOut1InputDS2), E(KDR7_XptMultiLinkOut2Input), E(KDR7_XptMultiLinkOut2InputDS2),
    E(KDR7_XptSDIOut1Input), E(KDR7_XptSDIOut1InputDS2), E(KDR7_XptSDIOut2Input), E(KDR7_XptSDIOut2InputDS2),
    E(KDR7_XptSDIOut3Input), E(KDR7_XptSDIOut3InputDS2), E(KDR7_XptSDIOut4Input), E(KDR7_XptSDIOut4InputDS2),
    E(KDR7_XptSDIOut5Input), E(KDR7_XptSDIOut5InputDS2), E(KDR7_XptSDIOut6Input), E(KDR7_XptSDIOut6InputDS2),
    E(KDR7_XptSDIOut7Input), E(KDR7_XptSDIOut7InputDS2), E(KDR7_XptSDIOut8Input), E(KDR7_XptSDIOut8InputDS2),
    E(KDR7_XptDualLinkIn1Input), E(KDR7_XptDualLinkIn1DSInput), E(KDR7_XptDualLinkIn2Input),
    E(KDR7_XptDualLinkIn2DSInput), E(KDR7_XptDualLinkIn3Input), E(KDR7_XptDualLinkIn3DSInput),
    E(KDR7_XptDualLinkIn4Input), E(KDR7_XptDualLinkIn4DSInput), E(KDR7_XptDualLinkIn5Input),
    E(KDR7_XptDualLinkIn5DSInput), E(KDR7_XptDualLinkIn6Input), E(KDR7_XptDualLinkIn6DSInput),
    E(KDR7_XptDualLinkIn7Input), E(KDR7_XptDualLinkIn7DSInput), E(KDR7_XptDualLinkIn8Input),
    E(KDR7_XptDualLinkIn8DSInput), E(KDR7_XptDualLinkOut1Input), E(KDR7_XptDualLinkOut2Input),
    E(KDR7_XptDualLinkOut3Input), E(KDR7_XptDualLinkOut4Input), E(KDR7_XptDualLinkOut5Input),
    E(KDR7_XptDualLinkOut6Input), E(KDR7_XptDualLinkOut7Input), E(KDR7_XptDualLinkOut8Input),
    E(KDR7_XptMixer1BGKeyInput), E(KDR7_XptMixer1BGVidInput), E(KDR7_XptMixer1FGKeyInput),
    E(KDR7_XptMixer1FGVidInput), E(KDR7_XptMixer2BGKeyInput), E(KDR7_XptMixer2BGVidInput),
    E(KDR7_XptMixer2FGKeyInput), E(KDR7_XptMixer2FGVidInput), E(KDR7_XptMixer3BGKeyInput),
    E(KDR7_XptMixer3BGVidInput), E(KDR7_XptMixer3FGKeyInput), E(KDR7_XptMixer3FGVidInput),
    E(KDR7_XptMixer4BGKeyInput), E(KDR7_XptMixer4BGVidInput), E(KDR7_XptMixer4FGKeyInput),
    E(KDR7_XptMixer4FGVidInput), E(KDR7_XptHDMIOutInput), E(KDR7_XptHDMIOutQ2Input),
    E(KDR7_XptHDMIOutQ3Input), E(KDR7_XptHDMIOutQ4Input), E(KDR7_Xpt4KDCQ1Input), E(KDR7_Xpt4KDCQ2Input),
    E(KDR7_Xpt4KDCQ3Input), E(KDR7_Xpt4KDCQ4Input), E(KDR7_Xpt425Mux1AInput), E(KDR7_Xpt425Mux1BInput),
    E(KDR7_Xpt425Mux2AInput), E(KDR7_Xpt425Mux2BInput), E(KDR7_Xpt425Mux3AInput), E(KDR7_Xpt425Mux3BInput),
    E(KDR7_Xpt425Mux4AInput), E(KDR7_Xpt425Mux4BInput), E(KDR7_XptAnalogOutInput), E(KDR7_Xpt3DLUT1Input),
    E(KDR7_XptAnalogOutCompositeOut), E(KDR7_XptStereoLeftInput), E(KDR7_XptStereoRightInput),
    E(KDR7_XptProAmpInput), E(KDR7_XptIICT1Input), E(KDR7_XptWaterMarker1Input), E(KDR7_XptWaterMarker2Input),
    E(KDR7_XptUpdateRegister), E(KDR7_XptOEInput), E(KDR7_XptCompressionModInput),
    E(KDR7_XptConversionModInput), E(KDR7_XptCSC1KeyFromInput2), E(KDR7_XptFrameSync2Input),
    E(KDR7_XptFrameSync1Input), E(KDR7_INPUT_CROSSPOINT_INVALID),
};

// Many sources have one row ending in YUV and another ending in RGB, each with its own text;
// KDR7_XptLUT1YUV and KDR7_XptLUT1Out show that the pairs are not always regular. The frame buffer
// names put an underscore before DS2, and Duallink has a small l, both unlike the input
// crosspoints. Those share the KDR7_Xpt prefix but go to another function, so a row belongs in the
// table that matches its enum and not its prefix.
const Named kKDR7OutputCrosspointIDToString[] = {
    E(KDR7_XptBlack), E(KDR7_XptSDIIn1), E(KDR7_XptSDIIn2), E(KDR7_XptLUT1YUV), E(KDR7_XptCSC1VidYUV),
    E(KDR7_XptConversionModule), E(KDR7_XptCompressionModule), E(KDR7_XptFrameBuffer1YUV),
    E(KDR7_XptFrameSync1YUV), E(KDR7_XptFrameSync2YUV), E(KDR7_XptDuallinkOut1), E(KDR7_XptAlphaOut),
    E(KDR7_XptCSC1KeyYUV), E(KDR7_XptFrameBuffer2YUV), E(KDR7_XptCSC2VidYUV), E(KDR7_XptCSC2KeyYUV),
    E(KDR7_XptMixer1VidYUV), E(KDR7_XptMixer1KeyYUV), E(KDR7_XptMultiLinkOut1DS1),
    E(KDR7_XptMultiLinkOut1DS2), E(KDR7_XptAnalogIn), E(KDR7_XptHDMIIn1), E(KDR7_XptMultiLinkOut1DS3),
    E(KDR7_XptMultiLinkOut1DS4), E(KDR7_XptMultiLinkOut2DS1), E(KDR7_XptMultiLinkOut2DS2),
    E(KDR7_XptDuallinkOut2), E(KDR7_XptTestPatternYUV), E(KDR7_XptSDIIn1DS2), E(KDR7_XptSDIIn2DS2),
    E(KDR7_XptMixer2VidYUV), E(KDR7_XptMixer2KeyYUV), E(KDR7_XptOEOutYUV), E(KDR7_XptStereoCompressorOut),
    E(KDR7_XptFrameBuffer3YUV), E(KDR7_XptFrameBuffer4YUV), E(KDR7_XptDuallinkOut1DS2),
    E(KDR7_XptDuallinkOut2DS2), E(KDR7_XptCSC5VidYUV), E(KDR7_XptCSC5KeyYUV), E(KDR7_XptMultiLinkOut2DS3),
    E(KDR7_XptMultiLinkOut2DS4), E(KDR7_XptSDIIn3), E(KDR7_XptSDIIn4), E(KDR7_XptSDIIn3DS2),
    E(KDR7_XptSDIIn4DS2), E(KDR7_XptDuallinkOut3), E(KDR7_XptDuallinkOut3DS2), E(KDR7_XptDuallinkOut4),
    E(KDR7_XptDuallinkOut4DS2), E(KDR7_XptCSC3VidYUV), E(KDR7_XptCSC3KeyYUV), E(KDR7_XptCSC4VidYUV),
    E(KDR7_XptCSC4KeyYUV), E(KDR7_XptDuallinkOut5), E(KDR7_XptDuallinkOut5DS2), E(KDR7_Xpt3DLUT1YUV),
    E(KDR7_XptHDMIIn1Q2), E(KDR7_XptHDMIIn1Q3), E(KDR7_XptHDMIIn1Q4), E(KDR7_Xpt4KDownConverterOut),
    E(KDR7_XptSDIIn5), E(KDR7_XptSDIIn6), E(KDR7_XptSDIIn5DS2), E(KDR7_XptSDIIn6DS2), E(KDR7_XptSDIIn7),
    E(KDR7_XptSDIIn8), E(KDR7_XptSDIIn7DS2), E(KDR7_XptSDIIn8DS2), E(KDR7_XptFrameBuffer5YUV),
    E(KDR7_XptFrameBuffer6YUV), E(KDR7_XptFrameBuffer7YUV), E(KDR7_XptFrameBuffer8YUV),
    E(KDR7_XptMixer3VidYUV), E(KDR7_XptMixer3KeyYUV), E(KDR7_XptMixer4VidYUV), E(KDR7_XptMixer4KeyYUV),
    E(KDR7_XptCSC6VidYUV), E(KDR7_XptCSC6KeyYUV), E(KDR7_XptCSC7VidYUV), E(KDR7_XptCSC7KeyYUV),
    E(KDR7_XptCSC8VidYUV), E(KDR7_XptCSC8KeyYUV), E(KDR7_XptDuallinkOut6), E(KDR7_XptDuallinkOut6DS2),
    E(KDR7_XptDuallinkOut7), E(KDR7_XptDuallinkOut7DS2), E(KDR7_XptDuallinkOut8), E(KDR7_XptDuallinkOut8DS2),
    E(KDR7_Xpt425Mux1AYUV), E(KDR7_Xpt425Mux1BYUV), E(KDR7_Xpt425Mux2AYUV), E(KDR7_Xpt425Mux2BYUV),
    E(KDR7_Xpt425Mux3AYUV), E(KDR7_Xpt425Mux3BYUV), E(KDR7_Xpt425Mux4AYUV), E(KDR7_Xpt425Mux4BYUV),
    E(KDR7_XptFrameBuffer1_DS2YUV), E(KDR7_XptFrameBuffer2_DS2YUV), E(KDR7_XptFrameBuffer3_DS2YUV),
    E(KDR7_XptFrameBuffer4_DS2YUV), E(KDR7_XptFrameBuffer5_DS2YUV), E(KDR7_XptFrameBuffer6_DS2YUV),
    E(KDR7_XptFrameBuffer7_DS2YUV), E(KDR7_XptFrameBuffer8_DS2YUV), E(KDR7_XptHDMIIn2), E(KDR7_XptHDMIIn2Q2),
    E(KDR7_XptHDMIIn2Q3), E(KDR7_XptHDMIIn2Q4), E(KDR7_XptHDMIIn3), E(KDR7_XptHDMIIn4),
    E(KDR7_XptDuallinkIn1), E(KDR7_XptLUT1Out), E(KDR7_XptCSC1VidRGB), E(KDR7_XptFrameBuffer1RGB),
    E(KDR7_XptFrameSync1RGB), E(KDR7_XptFrameSync2RGB), E(KDR7_XptLUT2Out), E(KDR7_XptFrameBuffer2RGB),
    E(KDR7_XptCSC2VidRGB), E(KDR7_XptMixer1VidRGB), E(KDR7_XptWaterMarkerRGB), E(KDR7_XptIICTRGB),
    E(KDR7_XptHDMIIn1RGB), E(KDR7_XptWaterMarker2RGB), E(KDR7_XptIICT2RGB), E(KDR7_XptMixer2VidRGB),
    E(KDR7_XptOEOutRGB), E(KDR7_XptFrameBuffer3RGB), E(KDR7_XptFrameBuffer4RGB), E(KDR7_XptDuallinkIn2),
    E(KDR7_XptLUT3Out), E(KDR7_XptLUT4Out), E(KDR7_XptLUT5Out), E(KDR7_XptCSC5VidRGB), E(KDR7_XptDuallinkIn3),
    E(KDR7_XptDuallinkIn4), E(KDR7_XptCSC3VidRGB), E(KDR7_XptCSC4VidRGB), E(KDR7_Xpt3DLUT1RGB),
    E(KDR7_XptHDMIIn1Q2RGB), E(KDR7_XptHDMIIn1Q3RGB), E(KDR7_XptHDMIIn1Q4RGB),
    E(KDR7_Xpt4KDownConverterOutRGB), E(KDR7_XptDuallinkIn5), E(KDR7_XptDuallinkIn6), E(KDR7_XptDuallinkIn7),
    E(KDR7_XptDuallinkIn8), E(KDR7_XptFrameBuffer5RGB), E(KDR7_XptFrameBuffer6RGB),
    E(KDR7_XptFrameBuffer7RGB), E(KDR7_XptFrameBuffer8RGB), E(KDR7_XptMixer3VidRGB), E(KDR7_XptMixer4VidRGB),
    E(KDR7_XptCSC6VidRGB), E(KDR7_XptCSC7VidRGB), E(KDR7_XptCSC8VidRGB), E(KDR7_XptLUT6Out),
    E(KDR7_XptLUT7Out), E(KDR7_XptLUT8Out), E(KDR7_Xpt425Mux1ARGB), E(KDR7_Xpt425Mux1BRGB),
    E(KDR7_Xpt425Mux2ARGB), E(KDR7_Xpt425Mux2BRGB), E(KDR7_Xpt425Mux3ARGB), E(KDR7_Xpt425Mux3BRGB),
    E(KDR7_Xpt425Mux4ARGB), E(KDR7_Xpt425Mux4BRGB), E(KDR7_XptFrameBuffer1_DS2RGB),
    E(KDR7_XptFrameBuffer2_DS2RGB), E(KDR7_XptFrameBuffer3_DS2RGB), E(KDR7_XptFrameBuffer4_DS2RGB),
    E(KDR7_XptFrameBuffer5_DS2RGB), E(KDR7_XptFrameBuffer6_DS2RGB), E(KDR7_XptFrameBuffer7_DS2RGB),
    E(KDR7_XptFrameBuffer8_DS2RGB), E(KDR7_XptHDMIIn2RGB), E(KDR7_XptHDMIIn2Q2RGB), E(KDR7_XptHDMIIn2Q3RGB),
    E(KDR7_XptHDMIIn2Q4RGB), E(KDR7_XptHDMIIn3RGB), E(KDR7_XptHDMIIn4RGB), E(KDR7_XptRuntimeCalc),
    E(KDR7_XptDuallinkIn1DS2), E(KDR7_XptDuallinkIn2DS2), E(KDR7_XptDuallinkIn3DS2),
    E(KDR7_XptDuallinkIn4DS2), E(KDR7_XptDuallinkIn5DS2), E(KDR7_XptDuallinkIn6DS2),
    E(KDR7_XptDuallinkIn7DS2), E(KDR7_XptDuallinkIn8DS2),
};

// Several generations of one block are separate rows: KDR7_WgtSDIIn1, KDR7_Wgt3GSDIIn1 and
// KDR7_Wgt12GSDIIn1, or KDR7_WgtHDMIIn1 with its v2, v3 and v4 forms. A text that dropped the
// generation would make two widgets read alike and fail here. The first generation carries no
// mark, so KDR7_WgtHDMIIn1 stands without a v1.
const Named kKDR7WidgetIDToString[] = {
    E(KDR7_WgtFrameBuffer1), E(KDR7_WgtFrameBuffer2), E(KDR7_WgtFrameBuffer3), E(KDR7_WgtFrameBuffer4),
    E(KDR7_WgtCSC1), E(KDR7_WgtCSC2), E(KDR7_WgtLUT1), E(KDR7_WgtLUT2), E(KDR7_WgtFrameSync1),
    E(KDR7_WgtFrameSync2), E(KDR7_WgtSDIIn1), E(KDR7_WgtSDIIn2), E(KDR7_Wgt3GSDIIn1), E(KDR7_Wgt3GSDIIn2),
    E(KDR7_Wgt3GSDIIn3), E(KDR7_Wgt3GSDIIn4), E(KDR7_WgtSDIOut1), E(KDR7_WgtSDIOut2), E(KDR7_WgtSDIOut3),
    E(KDR7_WgtSDIOut4), E(KDR7_Wgt3GSDIOut1), E(KDR7_Wgt3GSDIOut2), E(KDR7_Wgt3GSDIOut3),
    E(KDR7_Wgt3GSDIOut4), E(KDR7_WgtDualLinkIn1), E(KDR7_WgtDualLinkV2In1), E(KDR7_WgtDualLinkV2In2),
    E(KDR7_WgtDualLinkOut1), E(KDR7_WgtDualLinkOut2), E(KDR7_WgtDualLinkV2Out1), E(KDR7_WgtDualLinkV2Out2),
    E(KDR7_WgtAnalogIn1), E(KDR7_WgtAnalogOut1), E(KDR7_WgtAnalogCompositeOut1), E(KDR7_WgtHDMIIn1),
    E(KDR7_WgtHDMIOut1), E(KDR7_WgtUpDownConverter1), E(KDR7_WgtUpDownConverter2), E(KDR7_WgtMixer1),
    E(KDR7_WgtCompression1), E(KDR7_WgtProcAmp1), E(KDR7_WgtWaterMarker1), E(KDR7_WgtWaterMarker2),
    E(KDR7_WgtIICT1), E(KDR7_WgtIICT2), E(KDR7_WgtTestPattern1), E(KDR7_WgtGenLock), E(KDR7_WgtDCIMixer1),
    E(KDR7_WgtMixer2), E(KDR7_WgtStereoCompressor), E(KDR7_WgtLUT3), E(KDR7_WgtLUT4),
    E(KDR7_WgtDualLinkV2In3), E(KDR7_WgtDualLinkV2In4), E(KDR7_WgtDualLinkV2Out3), E(KDR7_WgtDualLinkV2Out4),
    E(KDR7_WgtCSC3), E(KDR7_WgtCSC4), E(KDR7_WgtHDMIIn1v2), E(KDR7_WgtHDMIOut1v2), E(KDR7_WgtSDIMonOut1),
    E(KDR7_WgtCSC5), E(KDR7_WgtLUT5), E(KDR7_WgtDualLinkV2Out5), E(KDR7_Wgt4KDownConverter),
    E(KDR7_Wgt3GSDIIn5), E(KDR7_Wgt3GSDIIn6), E(KDR7_Wgt3GSDIIn7), E(KDR7_Wgt3GSDIIn8), E(KDR7_Wgt3GSDIOut5),
    E(KDR7_Wgt3GSDIOut6), E(KDR7_Wgt3GSDIOut7), E(KDR7_Wgt3GSDIOut8), E(KDR7_WgtDualLinkV2In5),
    E(KDR7_WgtDualLinkV2In6), E(KDR7_WgtDualLinkV2In7), E(KDR7_WgtDualLinkV2In8), E(KDR7_WgtDualLinkV2Out6),
    E(KDR7_WgtDualLinkV2Out7), E(KDR7_WgtDualLinkV2Out8), E(KDR7_WgtCSC6), E(KDR7_WgtCSC7), E(KDR7_WgtCSC8),
    E(KDR7_WgtLUT6), E(KDR7_WgtLUT7), E(KDR7_WgtLUT8), E(KDR7_WgtMixer3), E(KDR7_WgtMixer4),
    E(KDR7_WgtFrameBuffer5), E(KDR7_WgtFrameBuffer6), E(KDR7_WgtFrameBuffer7), E(KDR7_WgtFrameBuffer8),
    E(KDR7_WgtHDMIIn1v3), E(KDR7_WgtHDMIOut1v3), E(KDR7_Wgt425Mux1), E(KDR7_Wgt425Mux2), E(KDR7_Wgt425Mux3),
    E(KDR7_Wgt425Mux4), E(KDR7_Wgt12GSDIIn1), E(KDR7_Wgt12GSDIIn2), E(KDR7_Wgt12GSDIIn3),
    E(KDR7_Wgt12GSDIIn4), E(KDR7_Wgt12GSDIOut1), E(KDR7_Wgt12GSDIOut2), E(KDR7_Wgt12GSDIOut3),
    E(KDR7_Wgt12GSDIOut4), E(KDR7_WgtHDMIIn1v4), E(KDR7_WgtHDMIIn2v4), E(KDR7_WgtHDMIIn3v4),
    E(KDR7_WgtHDMIIn4v4), E(KDR7_WgtHDMIOut1v4), E(KDR7_WgtHDMIOut1v5), E(KDR7_WgtMultiLinkOut1),
    E(KDR7_Wgt3DLUT1), E(KDR7_WgtMultiLinkOut2), E(KDR7_WgtOE1),
};

// Names here follow other rules than the widget identifiers: the version has a capital V and the
// first one is written out, so KDR7WidgetType_HDMIInV1 stands beside KDR7_WgtHDMIIn1. The speed
// comes last, as in SDIIn3G, where the identifiers put it first, as in Wgt3GSDIIn1. There are four
// HDMI input versions and five output versions, so the two lists are not meant to be the same
// length.
const Named kKDR7WidgetTypeToString[] = {
    E(KDR7WidgetType_FrameStore), E(KDR7WidgetType_CSC), E(KDR7WidgetType_LUT), E(KDR7WidgetType_FrameSync),
    E(KDR7WidgetType_SDIIn), E(KDR7WidgetType_SDIIn3G), E(KDR7WidgetType_SDIOut), E(KDR7WidgetType_SDIOut3G),
    E(KDR7WidgetType_SDIMonOut), E(KDR7WidgetType_DualLinkV1In), E(KDR7WidgetType_DualLinkV2In),
    E(KDR7WidgetType_DualLinkV1Out), E(KDR7WidgetType_DualLinkV2Out), E(KDR7WidgetType_AnalogIn),
    E(KDR7WidgetType_AnalogOut), E(KDR7WidgetType_AnalogCompositeOut), E(KDR7WidgetType_HDMIInV1),
    E(KDR7WidgetType_HDMIInV2), E(KDR7WidgetType_HDMIInV3), E(KDR7WidgetType_HDMIInV4),
    E(KDR7WidgetType_UpDownConverter), E(KDR7WidgetType_Mixer), E(KDR7WidgetType_DCIMixer),
    E(KDR7WidgetType_Compression), E(KDR7WidgetType_StereoCompressor), E(KDR7WidgetType_ProcAmp),
    E(KDR7WidgetType_GenLock), E(KDR7WidgetType_4KDownConverter), E(KDR7WidgetType_HDMIOutV1),
    E(KDR7WidgetType_HDMIOutV2), E(KDR7WidgetType_HDMIOutV3), E(KDR7WidgetType_HDMIOutV4),
    E(KDR7WidgetType_HDMIOutV5), E(KDR7WidgetType_SMPTE425Mux), E(KDR7WidgetType_SDIIn12G),
    E(KDR7WidgetType_SDIOut12G), E(KDR7WidgetType_MultiLinkOut), E(KDR7WidgetType_LUT3D),
    E(KDR7WidgetType_OE), E(KDR7WidgetType_WaterMarker), E(KDR7WidgetType_IICT),
    E(KDR7WidgetType_TestPattern),
};

// Short and long forms coexist: KDR7_STANDARD_1080 and KDR7_STANDARD_1080p are two rows, and 3840
// occurs as 3840x2160p, 3840HFR and 3840i. The final letters are the whole difference between some
// rows, so they must not be trimmed or changed in case.
const Named kKDR7StandardToString[] = {
    E(KDR7_STANDARD_1080), E(KDR7_STANDARD_720), E(KDR7_STANDARD_525), E(KDR7_STANDARD_625),
    E(KDR7_STANDARD_1080p), E(KDR7_STANDARD_2K), E(KDR7_STANDARD_2Kx1080p), E(KDR7_STANDARD_2Kx1080i),
    E(KDR7_STANDARD_3840x2160p), E(KDR7_STANDARD_4096x2160p), E(KDR7_STANDARD_3840HFR),
    E(KDR7_STANDARD_4096HFR), E(KDR7_STANDARD_7680), E(KDR7_STANDARD_8192), E(KDR7_STANDARD_3840i),
    E(KDR7_STANDARD_4096i), E(KDR7_STANDARD_INVALID),
};

// Endings separate many of these rows. KDR7_FBF_10BIT_DPX and KDR7_FBF_10BIT_DPX_LE are both
// listed, as are KDR7_FBF_10BIT_YCBCR and KDR7_FBF_10BIT_YCBCRA. In the planar names, 420 or 422,
// PL2 or PL3 and the leading bit depth all count, so a text copied from a neighbour needs each of
// those parts checked.
const Named kKDR7FrameBufferFormatToString[] = {
    E(KDR7_FBF_10BIT_YCBCR), E(KDR7_FBF_8BIT_YCBCR), E(KDR7_FBF_ARGB), E(KDR7_FBF_RGBA),
    E(KDR7_FBF_10BIT_RGB), E(KDR7_FBF_8BIT_YCBCR_YUY2), E(KDR7_FBF_ABGR), E(KDR7_FBF_10BIT_DPX),
    E(KDR7_FBF_10BIT_YCBCR_DPX), E(KDR7_FBF_8BIT_DVCPRO), E(KDR7_FBF_8BIT_YCBCR_420PL3), E(KDR7_FBF_8BIT_HDV),
    E(KDR7_FBF_24BIT_RGB), E(KDR7_FBF_24BIT_BGR), E(KDR7_FBF_10BIT_YCBCRA), E(KDR7_FBF_10BIT_DPX_LE),
    E(KDR7_FBF_48BIT_RGB), E(KDR7_FBF_12BIT_RGB_PACKED), E(KDR7_FBF_PRORES_DVCPRO), E(KDR7_FBF_PRORES_HDV),
    E(KDR7_FBF_10BIT_RGB_PACKED), E(KDR7_FBF_10BIT_ARGB), E(KDR7_FBF_16BIT_ARGB),
    E(KDR7_FBF_8BIT_YCBCR_422PL3), E(KDR7_FBF_10BIT_RAW_RGB), E(KDR7_FBF_10BIT_RAW_YCBCR),
    E(KDR7_FBF_10BIT_YCBCR_420PL3_LE), E(KDR7_FBF_10BIT_YCBCR_422PL3_LE), E(KDR7_FBF_10BIT_YCBCR_420PL2),
    E(KDR7_FBF_10BIT_YCBCR_422PL2), E(KDR7_FBF_8BIT_YCBCR_420PL2), E(KDR7_FBF_8BIT_YCBCR_422PL2),
    E(KDR7_FBF_INVALID),
};

// Several geometries share a width and differ in height, such as 1920x1080, 1112 and 1114, so a
// wrong digit in a text is easy to overlook by eye and is caught here. The rows starting with 4x
// keep that factor in the name: KDR7_FG_4x1920x1080 is not the same entry as KDR7_FG_1920x1080.
// There are 20 rows and no invalid marker.
const Named kKDR7FrameGeometryToString[] = {
    E(KDR7_FG_1920x1080), E(KDR7_FG_1280x720), E(KDR7_FG_720x486), E(KDR7_FG_720x576), E(KDR7_FG_1920x1114),
    E(KDR7_FG_2048x1114), E(KDR7_FG_720x508), E(KDR7_FG_720x598), E(KDR7_FG_1920x1112), E(KDR7_FG_1280x740),
    E(KDR7_FG_2048x1080), E(KDR7_FG_2048x1556), E(KDR7_FG_2048x1588), E(KDR7_FG_2048x1112),
    E(KDR7_FG_720x514), E(KDR7_FG_720x612), E(KDR7_FG_4x1920x1080), E(KDR7_FG_4x2048x1080),
    E(KDR7_FG_4x3840x2160), E(KDR7_FG_4x4096x2160),
};

// The value that stands for no known rate comes first and is called UNKNOWN, where other sets use
// INVALID. Close neighbours such as 3000 and 2997, or 12000 and 11988, are separate rows. The
// digits belong to the name only; the number passed to the function is whatever the enumerator is
// worth, not 2997.
const Named kKDR7FrameRateToString[] = {
    E(KDR7_FRAMERATE_UNKNOWN), E(KDR7_FRAMERATE_6000), E(KDR7_FRAMERATE_5994), E(KDR7_FRAMERATE_3000),
    E(KDR7_FRAMERATE_2997), E(KDR7_FRAMERATE_2500), E(KDR7_FRAMERATE_2400), E(KDR7_FRAMERATE_2398),
    E(KDR7_FRAMERATE_5000), E(KDR7_FRAMERATE_4800), E(KDR7_FRAMERATE_4795), E(KDR7_FRAMERATE_12000),
    E(KDR7_FRAMERATE_11988), E(KDR7_FRAMERATE_1500), E(KDR7_FRAMERATE_1498), E(KDR7_FRAMERATE_1900),
    E(KDR7_FRAMERATE_1898), E(KDR7_FRAMERATE_1800), E(KDR7_FRAMERATE_1798),
};

// One analog, four HDMI and eight SDI inputs plus the marker make 14 rows. The analog name keeps
// its number, KDR7_INPUTSOURCE_ANALOG1, unlike the output side, where it is plain ANALOG.
const Named kKDR7InputSourceToString[] = {
    E(KDR7_INPUTSOURCE_ANALOG1), E(KDR7_INPUTSOURCE_HDMI1), E(KDR7_INPUTSOURCE_HDMI2),
    E(KDR7_INPUTSOURCE_HDMI3), E(KDR7_INPUTSOURCE_HDMI4), E(KDR7_INPUTSOURCE_SDI1), E(KDR7_INPUTSOURCE_SDI2),
    E(KDR7_INPUTSOURCE_SDI3), E(KDR7_INPUTSOURCE_SDI4), E(KDR7_INPUTSOURCE_SDI5), E(KDR7_INPUTSOURCE_SDI6),
    E(KDR7_INPUTSOURCE_SDI7), E(KDR7_INPUTSOURCE_SDI8), E(KDR7_INPUTSOURCE_INVALID),
};

// The last row breaks the prefix pattern: KDR7_NUM_OUTPUTDESTINATIONS takes the place where the
// input sources have an INVALID marker. It is an enumerator like the others, so the function must
// have a text for it. If a destination is added and this value moves, the row follows, because E
// reads the value from the header at each build.
const Named kKDR7OutputDestinationToString[] = {
    E(KDR7_OUTPUTDESTINATION_ANALOG), E(KDR7_OUTPUTDESTINATION_HDMI), E(KDR7_OUTPUTDESTINATION_SDI1),
    E(KDR7_OUTPUTDESTINATION_SDI2), E(KDR7_OUTPUTDESTINATION_SDI3), E(KDR7_OUTPUTDESTINATION_SDI4),
    E(KDR7_OUTPUTDESTINATION_SDI5), E(KDR7_OUTPUTDESTINATION_SDI6), E(KDR7_OUTPUTDESTINATION_SDI7),
    E(KDR7_OUTPUTDESTINATION_SDI8), E(KDR7_NUM_OUTPUTDESTINATIONS),
};

// The first HDMI reference has no number, KDR7_REFERENCE_HDMI_INPUT, and the next three are
// numbered 2 to 4. Plain INPUT1 to INPUT8 are another group, so KDR7_REFERENCE_INPUT2 and
// KDR7_REFERENCE_HDMI_INPUT2 must not share a text. Each of the two SFP numbers occurs with PTP
// and with PCR.
const Named kKDR7ReferenceSourceToString[] = {
    E(KDR7_REFERENCE_EXTERNAL), E(KDR7_REFERENCE_INPUT1), E(KDR7_REFERENCE_INPUT2), E(KDR7_REFERENCE_FREERUN),
    E(KDR7_REFERENCE_ANALOG_INPUT), E(KDR7_REFERENCE_HDMI_INPUT), E(KDR7_REFERENCE_INPUT3),
    E(KDR7_REFERENCE_INPUT4), E(KDR7_REFERENCE_INPUT5), E(KDR7_REFERENCE_INPUT6), E(KDR7_REFERENCE_INPUT7),
    E(KDR7_REFERENCE_INPUT8), E(KDR7_REFERENCE_SFP1_PTP), E(KDR7_REFERENCE_SFP1_PCR),
    E(KDR7_REFERENCE_SFP2_PTP), E(KDR7_REFERENCE_SFP2_PCR), E(KDR7_REFERENCE_HDMI_INPUT2),
    E(KDR7_REFERENCE_HDMI_INPUT3), E(KDR7_REFERENCE_HDMI_INPUT4),
};

// SYNCTOFIELD and SYNCTOFRAME are run together without underscores, and the text has to copy that.
// These rows check names only and write no register.
const Named kKDR7RegisterWriteModeToString[] = {
    E(KDR7_REGWRITE_SYNCTOFIELD), E(KDR7_REGWRITE_SYNCTOFRAME), E(KDR7_REGWRITE_IMMEDIATE),
};

// The prefix is entirely different from the KDR7 names, and the function and the table differ from
// the rest in the same way. The check itself is the same: the identifier in full, capitals
// included.
const Named kVireRoroveruzVidProcModeToString[] = {
    E(VIREROROVERUZVIDPROCMODE_MIX), E(VIREROROVERUZVIDPROCMODE_HORZWIPE),
    E(VIREROROVERUZVIDPROCMODE_VERTWIPE), E(VIREROROVERUZVIDPROCMODE_KEY),
    E(VIREROROVERUZVIDPROCMODE_INVALID),
};

// The name KDR7_CCMODE_YCbCr keeps its small letters between otherwise capital names, so a
// function that upper-cased its output would pass the other rows and fail on this one.
const Named kKDR7ColorCorrectionModeToString[] = {
    E(KDR7_CCMODE_OFF), E(KDR7_CCMODE_RGB), E(KDR7_CCMODE_YCbCr), E(KDR7_CCMODE_3WAY), E(KDR7_CCMODE_INVALID),
};

// The invalid marker comes first and an enumerator named like a count comes last; both are checked
// as ordinary rows. If new entries shift the later numbers, no existing row needs an edit, because
// the values are read from the header at compile time. Names ending in _MAIN stand next to names
// without it, such as KDR7_BITFILE_SABREL88, so the ending cannot be added by rule.
// KDR7_BITFILE_SABREL1_MAIN, SABREL22 and SABREL24 are likewise separate entries.
const Named kKDR7BitfileTypeToString[] = {
    E(KDR7_BITFILE_TYPE_INVALID), E(KDR7_BITFILE_SABREL1_MAIN), E(KDR7_BITFILE_SABREL22_MAIN),
    E(KDR7_BITFILE_MIVO3G_MAIN), E(KDR7_BITFILE_ULQ_MAIN), E(KDR7_BITFILE_QOEXPRESS_MAIN),
    E(KDR7_BITFILE_SABREL3G_MAIN), E(KDR7_BITFILE_MIVO3G_QUAD), E(KDR7_BITFILE_MIVOULVO_PLUS),
    E(KDR7_BITFILE_QOXT_MAIN), E(KDR7_BITFILE_SABREL24_MAIN), E(KDR7_BITFILE_PLINK_MAIN),
    E(KDR7_BITFILE_ULQ_T_MAIN), E(KDR7_BITFILE_QO4K_MAIN), E(KDR7_BITFILE_QO4KUFC_MAIN),
    E(KDR7_BITFILE_MIVO4_MAIN), E(KDR7_BITFILE_MIVO4UFC_MAIN), E(KDR7_BITFILE_SABREL88),
    E(KDR7_BITFILE_SABREL44), E(KDR7_BITFILE_SABRELHEVC), E(KDR7_BITFILE_MIVOIP_2022),
    E(KDR7_BITFILE_MIVOIP_4CH_2SFP), E(KDR7_BITFILE_MIVOIP_1RX_1TX_1SFP_J2K),
    E(KDR7_BITFILE_MIVOIP_2TX_1SFP_J2K), E(KDR7_BITFILE_MIVOIP_1RX_1TX_2110), E(KDR7_BITFILE_QO4KPLUS_MAIN),
    E(KDR7_BITFILE_QOIP_2022), E(KDR7_BITFILE_QOIP_2110), E(KDR7_BITFILE_MIVOIP_2110), E(KDR7_BITFILE_MIVO1),
    E(KDR7_BITFILE_MIVOHDMI), E(KDR7_BITFILE_MIVO5_MAIN), E(KDR7_BITFILE_MIVO5_8KMK_MAIN),
    E(KDR7_BITFILE_SABREL44_8KMK_MAIN), E(KDR7_BITFILE_MIVO5_8K_MAIN), E(KDR7_BITFILE_SABREL44_8K_MAIN),
    E(KDR7_BITFILE_PLINK_PRO_MAIN), E(KDR7_BITFILE_MIVO5_2X4K_MAIN), E(KDR7_BITFILE_SABREL44_2X4K_MAIN),
    E(KDR7_BITFILE_MIVO5_3DLUT_MAIN), E(KDR7_BITFILE_SABREL44_PLNR_MAIN), E(KDR7_BITFILE_QOX3_MAIN),
    E(KDR7_BITFILE_MIVO5_OE1_MAIN), E(KDR7_BITFILE_MIVO5_OE2_MAIN), E(KDR7_BITFILE_MIVO5_OE3_MAIN),
    E(KDR7_BITFILE_MIVO5_OE4_MAIN), E(KDR7_BITFILE_MIVO5_OE5_MAIN), E(KDR7_BITFILE_MIVO5_OE6_MAIN),
    E(KDR7_BITFILE_MIVO5_OE7_MAIN), E(KDR7_BITFILE_MIVO5_OE8_MAIN), E(KDR7_BITFILE_MIVO5_OE9_MAIN),
    E(KDR7_BITFILE_MIVO5_OE10_MAIN), E(KDR7_BITFILE_MIVO5_OE11_MAIN), E(KDR7_BITFILE_MIVO5_OE12_MAIN),
    E(KDR7_BITFILE_MIVOIP_2110_RGB12), E(KDR7_BITFILE_QOIP_2110_RGB12), E(KDR7_BITFILE_VORN_OE1_MAIN),
    E(KDR7_BITFILE_VORN_OE2_MAIN), E(KDR7_BITFILE_VORN_OE3_MAIN), E(KDR7_BITFILE_VORN_OE4_MAIN),
    E(KDR7_BITFILE_VORN_OE5_MAIN), E(KDR7_BITFILE_VORN_OE6_MAIN), E(KDR7_BITFILE_VORN_OE7_MAIN),
    E(KDR7_BITFILE_VORN_3DLUT_MAIN), E(KDR7_BITFILE_MIVO5_8K_MV_TX_MAIN), E(KDR7_BITFILE_VORN_DIAGS_MAIN),
    E(KDR7_BITFILE_NUMBITFILETYPES),
};

// The name is not built from a function name, and the test loops over this table itself because
// the function yields a C string. The endings need care: KDR7_FORMAT_1080p_5000_A and
// KDR7_FORMAT_1080p_5000_B are two rows, and KDR7_FORMAT_1080psf_2500_2 ends in a plain 2. The
// letters p, psf and i also separate rows with equal digits. KDR7_FORMAT_4x1920x1080p_2398 and
// KDR7_FORMAT_3840x2160p_2398 are different entries, and so each needs its own text.
const Named kVideoFormats[] = {
    E(KDR7_FORMAT_1080i_5000), E(KDR7_FORMAT_1080i_5994), E(KDR7_FORMAT_1080i_6000), E(KDR7_FORMAT_720p_5994),
    E(KDR7_FORMAT_720p_6000), E(KDR7_FORMAT_1080psf_2398), E(KDR7_FORMAT_1080psf_2400),
    E(KDR7_FORMAT_1080p_2997), E(KDR7_FORMAT_1080p_3000), E(KDR7_FORMAT_1080p_2500),
    E(KDR7_FORMAT_1080p_2398), E(KDR7_FORMAT_1080p_2400), E(KDR7_FORMAT_1080p_2K_2398),
    E(KDR7_FORMAT_1080p_2K_2400), E(KDR7_FORMAT_1080psf_2K_2398), E(KDR7_FORMAT_1080psf_2K_2400),
    E(KDR7_FORMAT_720p_5000), E(KDR7_FORMAT_1080p_5000_B), E(KDR7_FORMAT_1080p_5994_B),
    E(KDR7_FORMAT_1080p_6000_B), E(KDR7_FORMAT_720p_2398), E(KDR7_FORMAT_720p_2500),
    E(KDR7_FORMAT_1080p_5000_A), E(KDR7_FORMAT_1080p_5994_A), E(KDR7_FORMAT_1080p_6000_A),
    E(KDR7_FORMAT_1080p_2K_2500), E(KDR7_FORMAT_1080psf_2K_2500), E(KDR7_FORMAT_1080psf_2500_2),
    E(KDR7_FORMAT_1080psf_2997_2), E(KDR7_FORMAT_1080psf_3000_2), E(KDR7_FORMAT_525_5994),
    E(KDR7_FORMAT_625_5000), E(KDR7_FORMAT_525_2398), E(KDR7_FORMAT_525_2400), E(KDR7_FORMAT_525psf_2997),
    E(KDR7_FORMAT_625psf_2500), E(KDR7_FORMAT_2K_1498), E(KDR7_FORMAT_2K_1500), E(KDR7_FORMAT_2K_2398),
    E(KDR7_FORMAT_2K_2400), E(KDR7_FORMAT_2K_2500), E(KDR7_FORMAT_4x1920x1080psf_2398),
    E(KDR7_FORMAT_4x1920x1080psf_2400), E(KDR7_FORMAT_4x1920x1080psf_2500), E(KDR7_FORMAT_4x1920x1080p_2398),
    E(KDR7_FORMAT_4x1920x1080p_2400), E(KDR7_FORMAT_4x1920x1080p_2500), E(KDR7_FORMAT_4x2048x1080psf_2398),
    E(KDR7_FORMAT_4x2048x1080psf_2400), E(KDR7_FORMAT_4x2048x1080psf_2500), E(KDR7_FORMAT_4x2048x1080p_2398),
    E(KDR7_FORMAT_4x2048x1080p_2400), E(KDR7_FORMAT_4x2048x1080p_2500), E(KDR7_FORMAT_4x1920x1080p_2997),
    E(KDR7_FORMAT_4x1920x1080p_3000), E(KDR7_FORMAT_4x1920x1080psf_2997), E(KDR7_FORMAT_4x1920x1080psf_3000),
    E(KDR7_FORMAT_4x2048x1080p_2997), E(KDR7_FORMAT_4x2048x1080p_3000), E(KDR7_FORMAT_4x2048x1080psf_2997),
    E(KDR7_FORMAT_4x2048x1080psf_3000), E(KDR7_FORMAT_4x1920x1080p_5000), E(KDR7_FORMAT_4x1920x1080p_5994),
    E(KDR7_FORMAT_4x1920x1080p_6000), E(KDR7_FORMAT_4x2048x1080p_5000), E(KDR7_FORMAT_4x2048x1080p_5994),
    E(KDR7_FORMAT_4x2048x1080p_6000), E(KDR7_FORMAT_4x2048x1080p_4795), E(KDR7_FORMAT_4x2048x1080p_4800),
    E(KDR7_FORMAT_4x2048x1080p_11988), E(KDR7_FORMAT_4x2048x1080p_12000), E(KDR7_FORMAT_1080p_2K_6000_A),
    E(KDR7_FORMAT_1080p_2K_5994_A), E(KDR7_FORMAT_1080p_2K_2997), E(KDR7_FORMAT_1080p_2K_3000),
    E(KDR7_FORMAT_1080p_2K_5000_A), E(KDR7_FORMAT_1080p_2K_4795_A), E(KDR7_FORMAT_1080p_2K_4800_A),
    E(KDR7_FORMAT_1080p_2K_4795_B), E(KDR7_FORMAT_1080p_2K_4800_B), E(KDR7_FORMAT_1080p_2K_5000_B),
    E(KDR7_FORMAT_1080p_2K_5994_B), E(KDR7_FORMAT_1080p_2K_6000_B), E(KDR7_FORMAT_3840x2160psf_2398),
    E(KDR7_FORMAT_3840x2160psf_2400), E(KDR7_FORMAT_3840x2160psf_2500), E(KDR7_FORMAT_3840x2160p_2398),
    E(KDR7_FORMAT_3840x2160p_2400), E(KDR7_FORMAT_3840x2160p_2500), E(KDR7_FORMAT_3840x2160p_2997),
    E(KDR7_FORMAT_3840x2160p_3000), E(KDR7_FORMAT_3840x2160psf_2997), E(KDR7_FORMAT_3840x2160psf_3000),
    E(KDR7_FORMAT_3840x2160p_5000), E(KDR7_FORMAT_3840x2160p_5994), E(KDR7_FORMAT_3840x2160p_6000),
    E(KDR7_FORMAT_3840x2160p_5000_B), E(KDR7_FORMAT_3840x2160p_5994_B), E(KDR7_FORMAT_3840x2160p_6000_B),
    E(KDR7_FORMAT_4096x2160psf_2398), E(KDR7_FORMAT_4096x2160psf_2400), E(KDR7_FORMAT_4096x2160psf_2500),
    E(KDR7_FORMAT_4096x2160p_2398), E(KDR7_FORMAT_4096x2160p_2400), E(KDR7_FORMAT_4096x2160p_2500),
    E(KDR7_FORMAT_4096x2160p_2997), E(KDR7_FORMAT_4096x2160p_3000), E(KDR7_FORMAT_4096x2160psf_2997),
    E(KDR7_FORMAT_4096x2160psf_3000), E(KDR7_FORMAT_4096x2160p_4795), E(KDR7_FORMAT_4096x2160p_4800),
    E(KDR7_FORMAT_4096x2160p_5000), E(KDR7_FORMAT_4096x2160p_5994), E(KDR7_FORMAT_4096x2160p_6000),
    E(KDR7_FORMAT_4096x2160p_11988), E(KDR7_FORMAT_4096x2160p_12000), E(KDR7_FORMAT_4096x2160p_4795_B),
    E(KDR7_FORMAT_4096x2160p_4800_B), E(KDR7_FORMAT_4096x2160p_5000_B), E(KDR7_FORMAT_4096x2160p_5994_B),
    E(KDR7_FORMAT_4096x2160p_6000_B), E(KDR7_FORMAT_4x1920x1080p_5000_B), E(KDR7_FORMAT_4x1920x1080p_5994_B),
    E(KDR7_FORMAT_4x1920x1080p_6000_B), E(KDR7_FORMAT_4x2048x1080p_5000_B),
    E(KDR7_FORMAT_4x2048x1080p_5994_B), E(KDR7_FORMAT_4x2048x1080p_6000_B),
    E(KDR7_FORMAT_4x2048x1080p_4795_B), E(KDR7_FORMAT_4x2048x1080p_4800_B), E(KDR7_FORMAT_4x3840x2160p_2398),
    E(KDR7_FORMAT_4x3840x2160p_2400), E(KDR7_FORMAT_4x3840x2160p_2500), E(KDR7_FORMAT_4x3840x2160p_2997),
    E(KDR7_FORMAT_4x3840x2160p_3000), E(KDR7_FORMAT_4x3840x2160p_5000), E(KDR7_FORMAT_4x3840x2160p_5994),
    E(KDR7_FORMAT_4x3840x2160p_6000), E(KDR7_FORMAT_4x3840x2160p_5000_B), E(KDR7_FORMAT_4x3840x2160p_5994_B),
    E(KDR7_FORMAT_4x3840x2160p_6000_B), E(KDR7_FORMAT_4x4096x2160p_2398), E(KDR7_FORMAT_4x4096x2160p_2400),
    E(KDR7_FORMAT_4x4096x2160p_2500), E(KDR7_FORMAT_4x4096x2160p_2997), E(KDR7_FORMAT_4x4096x2160p_3000),
    E(KDR7_FORMAT_4x4096x2160p_4795), E(KDR7_FORMAT_4x4096x2160p_4800), E(KDR7_FORMAT_4x4096x2160p_5000),
    E(KDR7_FORMAT_4x4096x2160p_5994), E(KDR7_FORMAT_4x4096x2160p_6000), E(KDR7_FORMAT_4x4096x2160p_4795_B),
    E(KDR7_FORMAT_4x4096x2160p_4800_B), E(KDR7_FORMAT_4x4096x2160p_5000_B),
    E(KDR7_FORMAT_4x4096x2160p_5994_B), E(KDR7_FORMAT_4x4096x2160p_6000_B),
};

// These enumerators have a small e in front and no KDR7 prefix, and the texts are expected in the
// same form. Inputs and outputs are scattered over the list, with eInput3 after ePowerButtonChange
// and eOutput2 after eInterruptMask2; all of 1 to 8 are present for both. The name eInterruptMask
// is a row of its own beside eInterruptMask2, so the digit must stay.
const Named kInterrupts[] = {
    E(eOutput1), E(eInterruptMask), E(eInput1), E(eInput2), E(eAudio), E(eAudioInWrap), E(eAudioOutWrap),
    E(eDMA1), E(eDMA2), E(eDMA3), E(eDMA4), E(eChangeEvent), E(eGetIntCount), E(eWrapRate), E(eUart1Tx),
    E(eUart1Rx), E(eAuxVerticalInterrupt), E(ePushButtonChange), E(eLowPower), E(eDisplayFIFO),
    E(eSATAChange), E(eTemp1High), E(eTemp2High), E(ePowerButtonChange), E(eInput3), E(eInput4), E(eUart2Tx),
    E(eUart2Rx), E(eHDMIRxV2HotplugDetect), E(eInput5), E(eInput6), E(eInput7), E(eInput8),
    E(eInterruptMask2), E(eOutput2), E(eOutput3), E(eOutput4), E(eOutput5), E(eOutput6), E(eOutput7),
    E(eOutput8),
};

// Reserved registers are listed too, so kRegReserved15 must read back by name like a register in
// use. The spelling is irregular and has to be copied, not tidied: kRegCSCoefficients1_2 has no
// number where kRegCS2Coefficients1_2 has one, kRegRS422Control stands beside kRegRS4222Control,
// kRegHDMIV2I2C1Data beside kRegHDMIV2i2c2Data, and kRegOutputTimingControlch2 has a small ch.
// When a reserved entry is renamed in the header, its old row stops compiling, which shows where
// the expectation must change.
const Named kRegisters[] = {
    E(kRegGlobalControl), E(kRegCh1Control), E(kRegCh1PCIAccessFrame), E(kRegCh1OutputFrame),
    E(kRegCh1InputFrame), E(kRegCh2Control), E(kRegCh2PCIAccessFrame), E(kRegCh2OutputFrame),
    E(kRegCh2InputFrame), E(kRegVidProc1Control), E(kRegVidProcXptControl), E(kRegMixer1Coefficient),
    E(kRegSplitControl), E(kRegFlatMatteValue), E(kRegOutputTimingControl), E(kRegReserved15),
    E(kRegReserved16), E(kRegFlashProgramReg), E(kRegLineCount), E(kRegAud1Delay), E(kRegVidIntControl),
    E(kRegStatus), E(kRegInputStatus), E(kRegAud1Detect), E(kRegAud1Control), E(kRegAud1SourceSelect),
    E(kRegAud1OutputLastAddr), E(kRegAud1InputLastAddr), E(kRegAud1Counter), E(kRegRP188InOut1DBB),
    E(kRegRP188InOut1Bits0_31), E(kRegRP188InOut1Bits32_63), E(kRegDMA1HostAddr), E(kRegDMA1LocalAddr),
    E(kRegDMA1XferCount), E(kRegDMA1NextDesc), E(kRegDMA2HostAddr), E(kRegDMA2LocalAddr),
    E(kRegDMA2XferCount), E(kRegDMA2NextDesc), E(kRegDMA3HostAddr), E(kRegDMA3LocalAddr),
    E(kRegDMA3XferCount), E(kRegDMA3NextDesc), E(kRegDMA4HostAddr), E(kRegDMA4LocalAddr),
    E(kRegDMA4XferCount), E(kRegDMA4NextDesc), E(kRegDMAControl), E(kRegDMAIntControl), E(kRegBoardID),
    E(kRegReserved51), E(kRegReserved52), E(kRegReserved53), E(kRegReserved54), E(kRegReserved55),
    E(kRegReserved56), E(kRegReserved57), E(kRegTolmxFlashControlStatus), E(kRegTolmxFlashAddress),
    E(kRegTolmxFlashDIN), E(kRegTolmxFlashDOUT), E(kRegReserved62), E(kRegCPLDVersion), E(kRegRP188InOut2DBB),
    E(kRegRP188InOut2Bits0_31), E(kRegRP188InOut2Bits32_63), E(kRegCanDoStatus),
    E(kRegCh1ColorCorrectionControl), E(kRegCh2ColorCorrectionControl), E(kRegRS422Transmit),
    E(kRegRS422Receive), E(kRegRS422Control), E(kRegReserved73), E(kRegReserved74), E(kRegReserved75),
    E(kRegReserved76), E(kRegReserved77), E(kRegReserved78), E(kRegReserved79), E(kRegReserved80),
    E(kRegAnalogInputStatus), E(kRegAnalogInputControl), E(kRegReserved83), E(kRegFS1ProcAmpC1Y_C1CB),
    E(kRegFS1ProcAmpC1CR_C2CB), E(kRegFS1ProcAmpC2CROffsetY), E(kRegAud2Delay), E(kRegBitfileDate),
    E(kRegBitfileTime), E(kRegFS1I2CControl), E(kRegFS1I2C1Address), E(kRegFS1I2C1Data),
    E(kRegFS1I2C2Address), E(kRegFS1I2C2Data), E(kRegFS1ReferenceSelect), E(kRegAverageAudioLevelChan1_2),
    E(kRegAverageAudioLevelChan3_4), E(kRegAverageAudioLevelChan5_6), E(kRegAverageAudioLevelChan7_8),
    E(kRegDMA1HostAddrHigh), E(kRegDMA1NextDescHigh), E(kRegDMA2HostAddrHigh), E(kRegDMA2NextDescHigh),
    E(kRegDMA3HostAddrHigh), E(kRegDMA3NextDescHigh), E(kRegDMA4HostAddrHigh), E(kRegDMA4NextDescHigh),
    E(kRegGlobalControl3), E(kRegReserved109), E(kRegLTCEmbeddedBits0_31), E(kRegLTCEmbeddedBits32_63),
    E(kRegLTCAnalogBits0_31), E(kRegLTCAnalogBits32_63), E(kRegReserved114), E(kRegReserved115),
    E(kRegSysmonControl), E(kRegSysmonConfig1_0), E(kRegSysmonConfig2), E(kRegSysmonVccIntDieTemp),
    E(kRegInternalExternalVoltage), E(kRegFlashProgramReg2), E(kRegHDMIOut3DStatus1), E(kRegHDMIOut3DStatus2),
    E(kRegHDMIOut3DControl), E(kRegHDMIOutControl), E(kRegHDMIInputStatus), E(kRegHDMIInputControl),
    E(kRegAnalogOutControl), E(kRegSDIOut1Control), E(kRegSDIOut2Control), E(kRegConversionControl),
    E(kRegFrameSync1Control), E(kRegI2CWriteData), E(kRegFrameSync2Control), E(kRegI2CWriteControl),
    E(kRegXptSelectGroup1), E(kRegXptSelectGroup2), E(kRegXptSelectGroup3), E(kRegXptSelectGroup4),
    E(kRegXptSelectGroup5), E(kRegXptSelectGroup6), E(kRegCSCoefficients1_2), E(kRegCSCoefficients3_4),
    E(kRegCSCoefficients5_6), E(kRegCSCoefficients7_8), E(kRegCSCoefficients9_10), E(kRegCS2Coefficients1_2),
    E(kRegCS2Coefficients3_4), E(kRegCS2Coefficients5_6), E(kRegCS2Coefficients7_8),
    E(kRegCS2Coefficients9_10), E(kRegField1Line21CaptionDecode), E(kRegField2Line21CaptionDecode),
    E(kRegField1Line21CaptionEncode), E(kRegField2Line21CaptionEncode), E(kRegVANCGrabberSetup),
    E(kRegVANCGrabberStatus1), E(kRegVANCGrabberStatus2), E(kRegVANCGrabberDataBuffer),
    E(kRegVANCInserterSetup1), E(kRegVANCInserterSetup2), E(kRegVANCInserterDataBuffer),
    E(kRegXptSelectGroup7), E(kRegXptSelectGroup8), E(kRegCh1ControlExtended), E(kRegCh2ControlExtended),
    E(kRegAFDVANCGrabber), E(kRegFS1DownConverter2Control), E(kRegSDIOut3Control), E(kRegSDIOut4Control),
    E(kRegAFDVANCInserterSDI1), E(kRegAFDVANCInserterSDI2), E(kRegAudioChannelMappingCh1),
    E(kRegXptSelectGroup36), E(kRegAudioChannelMappingCh3), E(kRegAudioChannelMappingCh4),
    E(kRegAudioChannelMappingCh5), E(kRegAudioChannelMappingCh6), E(kRegAudioChannelMappingCh7),
    E(kRegAudioChannelMappingCh8), E(kRegReserved181), E(kRegReserved182), E(kRegReserved183),
    E(kRegReserved184), E(kRegReserved185), E(kRegReserved186), E(kRegReserved187), E(kRegSDIIn1VPIDA),
    E(kRegSDIIn1VPIDB), E(kRegAudioOutputSourceMap), E(kRegXptSelectGroup11), E(kRegStereoCompressor),
    E(kRegXptSelectGroup12), E(kRegFrameApertureOffset), E(kRegFirmwareUserID), E(kRegReserved196),
    E(kRegReserved197), E(kRegReserved198), E(kRegReserved199), E(kRegReserved200), E(kRegReserved201),
    E(kRegRP188InOut1Bits0_31_2), E(kRegRP188InOut1Bits32_63_2), E(kRegRP188InOut2Bits0_31_2),
    E(kRegRP188InOut2Bits32_63_2), E(kRegRP188InOut3Bits0_31_2), E(kRegRP188InOut3Bits32_63_2),
    E(kRegRP188InOut4Bits0_31_2), E(kRegRP188InOut4Bits32_63_2), E(kRegRP188InOut5Bits0_31_2),
    E(kRegRP188InOut5Bits32_63_2), E(kRegRP188InOut6Bits0_31_2), E(kRegRP188InOut6Bits32_63_2),
    E(kRegRP188InOut7Bits0_31_2), E(kRegRP188InOut7Bits32_63_2), E(kRegRP188InOut8Bits0_31_2),
    E(kRegRP188InOut8Bits32_63_2), E(kRegReserved218), E(kRegReserved219), E(kRegReserved220),
    E(kRegReserved221), E(kRegReserved222), E(kRegReserved223), E(kRegReserved224), E(kRegReserved225),
    E(kRegReserved226), E(kRegReserved227), E(kRegReserved228), E(kRegReserved229), E(kRegReserved230),
    E(kRegReserved231), E(kRegSDIInput3GStatus), E(kRegLTCStatusControl), E(kRegSDIOut1VPIDA),
    E(kRegSDIOut1VPIDB), E(kRegSDIOut2VPIDA), E(kRegSDIOut2VPIDB), E(kRegSDIIn2VPIDA), E(kRegSDIIn2VPIDB),
    E(kRegAud2Control), E(kRegAud2SourceSelect), E(kRegAud2OutputLastAddr), E(kRegAud2InputLastAddr),
    E(kRegRS4222Transmit), E(kRegRS4222Receive), E(kRegRS4222Control), E(kRegVidProc2Control),
    E(kRegMixer2Coefficient), E(kRegFlatMatte2Value), E(kRegXptSelectGroup9), E(kRegXptSelectGroup10),
    E(kRegLTC2EmbeddedBits0_31), E(kRegLTC2EmbeddedBits32_63), E(kRegLTC2AnalogBits0_31),
    E(kRegLTC2AnalogBits32_63), E(kRegSDITransmitControl), E(kRegCh3Control), E(kRegCh3OutputFrame),
    E(kRegCh3InputFrame), E(kRegCh4Control), E(kRegCh4OutputFrame), E(kRegCh4InputFrame),
    E(kRegXptSelectGroup13), E(kRegXptSelectGroup14), E(kRegStatus2), E(kRegVidIntControl2),
    E(kRegGlobalControl2), E(kRegRP188InOut3DBB), E(kRegRP188InOut3Bits0_31), E(kRegRP188InOut3Bits32_63),
    E(kRegSDIOut3VPIDA), E(kRegSDIOut3VPIDB), E(kRegRP188InOut4DBB), E(kRegRP188InOut4Bits0_31),
    E(kRegRP188InOut4Bits32_63), E(kRegSDIOut4VPIDA), E(kRegSDIOut4VPIDB), E(kRegAud3Control),
    E(kRegAud4Control), E(kRegAud3SourceSelect), E(kRegAud4SourceSelect), E(kRegAudDetect2),
    E(kRegAud3OutputLastAddr), E(kRegAud3InputLastAddr), E(kRegAud4OutputLastAddr), E(kRegAud4InputLastAddr),
    E(kRegSDIInput3GStatus2), E(kRegInputStatus2), E(kRegCh3PCIAccessFrame), E(kRegCh4PCIAccessFrame),
    E(kRegCS3Coefficients1_2), E(kRegCS3Coefficients3_4), E(kRegCS3Coefficients5_6),
    E(kRegCS3Coefficients7_8), E(kRegCS3Coefficients9_10), E(kRegCS4Coefficients1_2),
    E(kRegCS4Coefficients3_4), E(kRegCS4Coefficients5_6), E(kRegCS4Coefficients7_8),
    E(kRegCS4Coefficients9_10), E(kRegXptSelectGroup17), E(kRegXptSelectGroup15), E(kRegXptSelectGroup16),
    E(kRegAud3Delay), E(kRegAud4Delay), E(kRegSDIIn3VPIDA), E(kRegSDIIn3VPIDB), E(kRegSDIIn4VPIDA),
    E(kRegSDIIn4VPIDB), E(kRegSDIWatchdogControlStatus), E(kRegSDIWatchdogTimeout), E(kRegSDIWatchdogKick1),
    E(kRegSDIWatchdogKick2), E(kRegReserved314), E(kRegReserved315), E(kRegLTC3EmbeddedBits0_31),
    E(kRegLTC3EmbeddedBits32_63), E(kRegLTC4EmbeddedBits0_31), E(kRegLTC4EmbeddedBits32_63),
    E(kRegReserved320), E(kRegReserved321), E(kRegReserved322), E(kRegReserved323), E(kRegReserved324),
    E(kRegReserved325), E(kRegReserved326), E(kRegReserved327), E(kRegReserved328), E(kRegHDMITimeCode),
    E(kRegHDMIHDRGreenPrimary), E(kRegHDMIHDRBluePrimary), E(kRegHDMIHDRRedPrimary), E(kRegHDMIHDRWhitePoint),
    E(kRegHDMIHDRMasteringLuminence), E(kRegHDMIHDRLightLevel), E(kRegHDMIHDRControl), E(kRegSDIOut5Control),
    E(kRegSDIOut5VPIDA), E(kRegSDIOut5VPIDB), E(kRegRP188InOut5Bits0_31), E(kRegRP188InOut5Bits32_63),
    E(kRegRP188InOut5DBB), E(kRegReserved343), E(kRegLTC5EmbeddedBits0_31), E(kRegLTC5EmbeddedBits32_63),
    E(kRegDL5Control), E(kRegCS5Coefficients1_2), E(kRegCS5Coefficients3_4), E(kRegCS5Coefficients5_6),
    E(kRegCS5Coefficients7_8), E(kRegCS5Coefficients9_10), E(kRegXptSelectGroup18), E(kRegReserved353),
    E(kRegDC1), E(kRegDC2), E(kRegXptSelectGroup19), E(kRegXptSelectGroup20), E(kRegRasterizerControl),
    E(kRegHDMIV2I2C1Control), E(kRegHDMIV2I2C1Data), E(kRegHDMIV2VideoSetup),
    E(kRegHDMIV2HSyncDurationAndBackPorch), E(kRegHDMIV2HActive),
    E(kRegHDMIV2VSyncDurationAndBackPorchField1), E(kRegHDMIV2VSyncDurationAndBackPorchField2),
    E(kRegHDMIV2VActiveField1), E(kRegHDMIV2VActiveField2), E(kRegHDMIV2VideoStatus),
    E(kRegHDMIV2HorizontalMeasurements), E(kRegHDMIV2HBlankingMeasurements),
    E(kRegHDMIV2HBlankingMeasurements1), E(kRegHDMIV2VerticalMeasurementsField0),
    E(kRegHDMIV2VerticalMeasurementsField1), E(kRegHDMIV2i2c2Control), E(kRegHDMIV2i2c2Data),
    E(kRegLUTV2Control), E(kRegGlobalControlCh2), E(kRegGlobalControlCh3), E(kRegGlobalControlCh4),
    E(kRegGlobalControlCh5), E(kRegGlobalControlCh6), E(kRegGlobalControlCh7), E(kRegGlobalControlCh8),
    E(kRegCh5Control), E(kRegCh5OutputFrame), E(kRegCh5InputFrame), E(kRegCh5PCIAccessFrame),
    E(kRegCh6Control), E(kRegCh6OutputFrame), E(kRegCh6InputFrame), E(kRegCh6PCIAccessFrame),
    E(kRegCh7Control), E(kRegCh7OutputFrame), E(kRegCh7InputFrame), E(kRegCh7PCIAccessFrame),
    E(kRegCh8Control), E(kRegCh8OutputFrame), E(kRegCh8InputFrame), E(kRegCh8PCIAccessFrame),
    E(kRegXptSelectGroup21), E(kRegXptSelectGroup22), E(kRegXptSelectGroup30), E(kRegXptSelectGroup23),
    E(kRegXptSelectGroup24), E(kRegXptSelectGroup25), E(kRegXptSelectGroup26), E(kRegXptSelectGroup27),
    E(kRegXptSelectGroup28), E(kRegXptSelectGroup29), E(kRegSDIIn5VPIDA), E(kRegSDIIn5VPIDB),
    E(kRegSDIIn6VPIDA), E(kRegSDIIn6VPIDB), E(kRegSDIOut6VPIDA), E(kRegSDIOut6VPIDB),
    E(kRegRP188InOut6Bits0_31), E(kRegRP188InOut6Bits32_63), E(kRegRP188InOut6DBB),
    E(kRegLTC6EmbeddedBits0_31), E(kRegLTC6EmbeddedBits32_63), E(kRegSDIIn7VPIDA), E(kRegSDIIn7VPIDB),
    E(kRegSDIOut7VPIDA), E(kRegSDIOut7VPIDB), E(kRegRP188InOut7Bits0_31), E(kRegRP188InOut7Bits32_63),
    E(kRegRP188InOut7DBB), E(kRegLTC7EmbeddedBits0_31), E(kRegLTC7EmbeddedBits32_63), E(kRegSDIIn8VPIDA),
    E(kRegSDIIn8VPIDB), E(kRegSDIOut8VPIDA), E(kRegSDIOut8VPIDB), E(kRegRP188InOut8Bits0_31),
    E(kRegRP188InOut8Bits32_63), E(kRegRP188InOut8DBB), E(kRegLTC8EmbeddedBits0_31),
    E(kRegLTC8EmbeddedBits32_63), E(kRegXptSelectGroup31), E(kRegAud5Control), E(kRegAud5SourceSelect),
    E(kRegAud5OutputLastAddr), E(kRegAud5InputLastAddr), E(kRegAud6Control), E(kRegAud6SourceSelect),
    E(kRegAud6OutputLastAddr), E(kRegAud6InputLastAddr), E(kRegAud7Control), E(kRegAud7SourceSelect),
    E(kRegAud7OutputLastAddr), E(kRegAud7InputLastAddr), E(kRegAud8Control), E(kRegAud8SourceSelect),
    E(kRegAud8OutputLastAddr), E(kRegAud8InputLastAddr), E(kRegAudioDetect5678), E(kRegSDI5678Input3GStatus),
    E(kRegInput56Status), E(kRegInput78Status), E(kRegCS6Coefficients1_2), E(kRegCS6Coefficients3_4),
    E(kRegCS6Coefficients5_6), E(kRegCS6Coefficients7_8), E(kRegCS6Coefficients9_10),
    E(kRegCS7Coefficients1_2), E(kRegCS7Coefficients3_4), E(kRegCS7Coefficients5_6),
    E(kRegCS7Coefficients7_8), E(kRegCS7Coefficients9_10), E(kRegCS8Coefficients1_2),
    E(kRegCS8Coefficients3_4), E(kRegCS8Coefficients5_6), E(kRegCS8Coefficients7_8),
    E(kRegCS8Coefficients9_10), E(kRegSDIOut6Control), E(kRegSDIOut7Control), E(kRegSDIOut8Control),
    E(kRegOutputTimingControlch2), E(kRegOutputTimingControlch3), E(kRegOutputTimingControlch4),
    E(kRegOutputTimingControlch5), E(kRegOutputTimingControlch6), E(kRegOutputTimingControlch7),
    E(kRegOutputTimingControlch8), E(kRegVidProc3Control), E(kRegMixer3Coefficient), E(kRegFlatMatte3Value),
    E(kRegVidProc4Control), E(kRegMixer4Coefficient), E(kRegFlatMatte4Value), E(kRegTRSErrorStatus),
    E(kRegAud5Delay), E(kRegAud6Delay), E(kRegAud7Delay), E(kRegAud8Delay), E(kRegPCMControl4321),
    E(kRegPCMControl8765), E(kRegCh1Control2MFrame), E(kRegCh2Control2MFrame), E(kRegCh3Control2MFrame),
    E(kRegCh4Control2MFrame), E(kRegCh5Control2MFrame), E(kRegCh6Control2MFrame), E(kRegCh7Control2MFrame),
    E(kRegCh8Control2MFrame), E(kRegXptSelectGroup32), E(kRegXptSelectGroup33), E(kRegXptSelectGroup34),
    E(kRegXptSelectGroup35), E(kRegReserved510), E(kRegReserved511),
};

// Two families, M31_FILE_ and M31_VIF_, repeat many of the same size and rate combinations, so the
// family word is what keeps their texts apart. The size uses a capital X, as in 720X480, unlike
// the small x of the video formats. Two 4096X2160 rows end in _IF and their neighbours do not, so
// that ending must be kept exactly where it is. Not every combination exists in both families, so
// do not fill in rows by pattern.
const Named kPresets[] = {
    E(M31_FILE_720X480_420_8_5994i), E(M31_FILE_720X480_420_8_5994p), E(M31_FILE_720X480_420_8_60i),
    E(M31_FILE_720X480_420_8_60p), E(M31_FILE_720X480_422_10_5994i), E(M31_FILE_720X480_422_10_5994p),
    E(M31_FILE_720X480_422_10_60i), E(M31_FILE_720X480_422_10_60p), E(M31_FILE_720X576_420_8_50i),
    E(M31_FILE_720X576_420_8_50p), E(M31_FILE_720X576_422_10_50i), E(M31_FILE_720X576_422_10_50p),
    E(M31_FILE_1280X720_420_8_2398p), E(M31_FILE_1280X720_420_8_24p), E(M31_FILE_1280X720_420_8_25p),
    E(M31_FILE_1280X720_420_8_2997p), E(M31_FILE_1280X720_420_8_30p), E(M31_FILE_1280X720_420_8_50p),
    E(M31_FILE_1280X720_420_8_5994p), E(M31_FILE_1280X720_420_8_60p), E(M31_FILE_1280X720_422_10_2398p),
    E(M31_FILE_1280X720_422_10_24p), E(M31_FILE_1280X720_422_10_25p), E(M31_FILE_1280X720_422_10_2997p),
    E(M31_FILE_1280X720_422_10_30p), E(M31_FILE_1280X720_422_10_50p), E(M31_FILE_1280X720_422_10_5994p),
    E(M31_FILE_1280X720_422_10_60p), E(M31_FILE_1920X1080_420_8_2398p), E(M31_FILE_1920X1080_420_8_24p),
    E(M31_FILE_1920X1080_420_8_25p), E(M31_FILE_1920X1080_420_8_2997p), E(M31_FILE_1920X1080_420_8_30p),
    E(M31_FILE_1920X1080_420_8_50i), E(M31_FILE_1920X1080_420_8_50p), E(M31_FILE_1920X1080_420_8_5994i),
    E(M31_FILE_1920X1080_420_8_5994p), E(M31_FILE_1920X1080_420_8_60i), E(M31_FILE_1920X1080_420_8_60p),
    E(M31_FILE_1920X1080_422_10_2398p), E(M31_FILE_1920X1080_422_10_24p), E(M31_FILE_1920X1080_422_10_25p),
    E(M31_FILE_1920X1080_422_10_2997p), E(M31_FILE_1920X1080_422_10_30p), E(M31_FILE_1920X1080_422_10_50i),
    E(M31_FILE_1920X1080_422_10_50p), E(M31_FILE_1920X1080_422_10_5994i), E(M31_FILE_1920X1080_422_10_5994p),
    E(M31_FILE_1920X1080_422_10_60i), E(M31_FILE_1920X1080_422_10_60p), E(M31_FILE_2048X1080_420_8_2398p),
    E(M31_FILE_2048X1080_420_8_24p), E(M31_FILE_2048X1080_420_8_25p), E(M31_FILE_2048X1080_420_8_2997p),
    E(M31_FILE_2048X1080_420_8_30p), E(M31_FILE_2048X1080_420_8_50p), E(M31_FILE_2048X1080_420_8_5994p),
    E(M31_FILE_2048X1080_420_8_60p), E(M31_FILE_2048X1080_422_10_2398p), E(M31_FILE_2048X1080_422_10_24p),
    E(M31_FILE_2048X1080_422_10_25p), E(M31_FILE_2048X1080_422_10_2997p), E(M31_FILE_2048X1080_422_10_30p),
    E(M31_FILE_2048X1080_422_10_50p), E(M31_FILE_2048X1080_422_10_5994p), E(M31_FILE_2048X1080_422_10_60p),
    E(M31_FILE_3840X2160_420_8_2398p), E(M31_FILE_3840X2160_420_8_24p), E(M31_FILE_3840X2160_420_8_25p),
    E(M31_FILE_3840X2160_420_8_2997p), E(M31_FILE_3840X2160_420_8_30p), E(M31_FILE_3840X2160_420_8_50p),
    E(M31_FILE_3840X2160_420_8_5994p), E(M31_FILE_3840X2160_420_8_60p), E(M31_FILE_3840X2160_420_10_50p),
    E(M31_FILE_3840X2160_420_10_5994p), E(M31_FILE_3840X2160_420_10_60p), E(M31_FILE_3840X2160_422_8_2398p),
    E(M31_FILE_3840X2160_422_8_24p), E(M31_FILE_3840X2160_422_8_25p), E(M31_FILE_3840X2160_422_8_2997p),
    E(M31_FILE_3840X2160_422_8_30p), E(M31_FILE_3840X2160_422_8_50p), E(M31_FILE_3840X2160_422_8_5994p),
    E(M31_FILE_3840X2160_422_8_60p), E(M31_FILE_3840X2160_422_10_2398p), E(M31_FILE_3840X2160_422_10_24p),
    E(M31_FILE_3840X2160_422_10_25p), E(M31_FILE_3840X2160_422_10_2997p), E(M31_FILE_3840X2160_422_10_30p),
    E(M31_FILE_3840X2160_422_10_50p), E(M31_FILE_3840X2160_422_10_5994p), E(M31_FILE_3840X2160_422_10_60p),
    E(M31_FILE_4096X2160_420_10_5994p), E(M31_FILE_4096X2160_420_10_60p), E(M31_FILE_4096X2160_422_10_50p),
    E(M31_FILE_4096X2160_422_10_5994p_IF), E(M31_FILE_4096X2160_422_10_60p_IF),
    E(M31_VIF_720X480_420_8_5994i), E(M31_VIF_720X480_420_8_5994p), E(M31_VIF_720X480_420_8_60i),
    E(M31_VIF_720X480_420_8_60p), E(M31_VIF_720X480_422_10_5994i), E(M31_VIF_720X480_422_10_5994p),
    E(M31_VIF_720X480_422_10_60i), E(M31_VIF_720X480_422_10_60p), E(M31_VIF_720X576_420_8_50i),
    E(M31_VIF_720X576_420_8_50p), E(M31_VIF_720X576_422_10_50i), E(M31_VIF_720X576_422_10_50p),
    E(M31_VIF_1280X720_420_8_50p), E(M31_VIF_1280X720_420_8_5994p), E(M31_VIF_1280X720_420_8_60p),
    E(M31_VIF_1280X720_422_10_50p), E(M31_VIF_1280X720_422_10_5994p), E(M31_VIF_1280X720_422_10_60p),
    E(M31_VIF_1920X1080_420_8_50i), E(M31_VIF_1920X1080_420_8_50p), E(M31_VIF_1920X1080_420_8_5994i),
    E(M31_VIF_1920X1080_420_8_5994p), E(M31_VIF_1920X1080_420_8_60i), E(M31_VIF_1920X1080_420_8_60p),
    E(M31_VIF_1920X1080_420_10_50i), E(M31_VIF_1920X1080_420_10_50p), E(M31_VIF_1920X1080_420_10_5994i),
    E(M31_VIF_1920X1080_420_10_5994p), E(M31_VIF_1920X1080_420_10_60i), E(M31_VIF_1920X1080_420_10_60p),
    E(M31_VIF_1920X1080_422_10_5994i), E(M31_VIF_1920X1080_422_10_5994p), E(M31_VIF_1920X1080_422_10_60i),
    E(M31_VIF_1920X1080_422_10_60p), E(M31_VIF_3840X2160_420_8_30p), E(M31_VIF_3840X2160_420_8_50p),
    E(M31_VIF_3840X2160_420_8_5994p), E(M31_VIF_3840X2160_420_8_60p), E(M31_VIF_3840X2160_420_10_50p),
    E(M31_VIF_3840X2160_420_10_5994p), E(M31_VIF_3840X2160_420_10_60p), E(M31_VIF_3840X2160_422_10_30p),
    E(M31_VIF_3840X2160_422_10_50p), E(M31_VIF_3840X2160_422_10_5994p), E(M31_VIF_3840X2160_422_10_60p),
};

#undef E

// Both template arguments are deduced. Enum comes from the first parameter of the function passed
// in, which must have the shape std::string(Enum, bool), and N comes from the array. Taking the
// array by reference keeps its length, which the loop needs; a plain pointer could not be iterated
// this way. The function and the table are not tied together by type, so the caller has to pass
// the matching pair.
template <typename Enum, size_t N>
void ExpectIdents(std::string (*fn)(Enum, bool), const Named (&table)[N]) {
    // The cast restores the enum type from the stored number. The second argument is fixed at
    // false, so the text returned for false is what gets compared. EXPECT_EQ compares a
    // std::string with a C string by content and does not stop on failure, so one run reports all
    // the wrong rows of a table. Two identifiers with the same value cannot both be listed: one
    // call would have to return two different texts. Only listed rows are visited, and no step
    // compares N with the size of the enum.
    for (const Named & n : table)
        EXPECT_EQ(fn(Enum(n.value), false), n.name);
}

// One test covers all the tables, and since the expectations are non-fatal, a mismatch in one
// table does not hide mismatches in later ones. A failure inside ExpectIdents is reported at the
// line of the helper, so look at the printed identifier to see which table it came from. A new
// table needs a call here as well, or its rows are never checked.
TEST(KDR7EnumIdentifiers, TextTablesMatchTheHeader) {
    // Here Enum is deduced as the channel type taken by KDR7ChannelToString and N as 9, so the
    // function is called nine times. The first call gets KDR7_CHANNEL1 back as an enum value and
    // has to return "KDR7_CHANNEL1".
    ExpectIdents(KDR7ChannelToString, kKDR7ChannelToString);
    ExpectIdents(KDR7AudioRateToString, kKDR7AudioRateToString);
    // The third of the three calls made here passes the count-like KDR7_MAX_NUM_AudioBufferSizes,
    // so the function needs a case for it as well as for the two real sizes.
    ExpectIdents(KDR7AudioBufferSizeToString, kKDR7AudioBufferSizeToString);
    ExpectIdents(KDR7AudioLoopBackToString, kKDR7AudioLoopBackToString);
    ExpectIdents(KDR7EmbeddedAudioClockToString, kKDR7EmbeddedAudioClockToString);
    ExpectIdents(KDR7TaskModeToString, kKDR7TaskModeToString);
    // With N deduced as 28, the calls follow the table from DEFAULT to INVALID. The order affects
    // nothing but the order of failure messages.
    ExpectIdents(KDR7TCIndexToString, kKDR7TCIndexToString);
    ExpectIdents(KDR7FramesizeToString, kKDR7FramesizeToString);
    // This function and KDR7VANCModeToString on the next line have similar names and similar
    // tables. Passing one with the table of the other would still compile, because Named holds
    // bare numbers, and would show up as wrong texts at run time.
    ExpectIdents(KDR7ModeToString, kKDR7ModeToString);
    ExpectIdents(KDR7VANCModeToString, kKDR7VANCModeToString);
    ExpectIdents(KDR7MixerKeyerModeToString, kKDR7MixerKeyerModeToString);
    ExpectIdents(KDR7MixerInputControlToString, kKDR7MixerInputControlToString);
    ExpectIdents(KDR7VideoLimitingToString, kKDR7VideoLimitingToString);
    ExpectIdents(KDR7BreakoutTypeToString, kKDR7BreakoutTypeToString);
    // The function follows the same two-parameter shape in spite of its shorter ToStr ending, so
    // it can use the common helper.
    ExpectIdents(KDR7AncDataRgnToStr, kKDR7AncDataRgnToStr);
    ExpectIdents(KDR7UpConvertModeToString, kKDR7UpConvertModeToString);
    ExpectIdents(KDR7DownConvertModeToString, kKDR7DownConvertModeToString);
    // Iso conversion is the third of three similar sets. Each has its own enum type, so Enum is
    // deduced anew for each call and the same small number can stand for a different name in each.
    ExpectIdents(KDR7IsoConvertModeToString, kKDR7IsoConvertModeToString);
    ExpectIdents(KDR7HDMIBitDepthToString, kKDR7HDMIBitDepthToString);
    ExpectIdents(KDR7HDMIAudioChannelsToString, kKDR7HDMIAudioChannelsToString);
    ExpectIdents(KDR7HDMIProtocolToString, kKDR7HDMIProtocolToString);
    ExpectIdents(KDR7HDMIRangeToString, kKDR7HDMIRangeToString);
    ExpectIdents(KDR7HDMIColorSpaceToString, kKDR7HDMIColorSpaceToString);
    ExpectIdents(KDR7AudioFormatToString, kKDR7AudioFormatToString);
    ExpectIdents(KDR7EmbeddedAudioInputToString, kKDR7EmbeddedAudioInputToString);
    ExpectIdents(KDR7AudioSourceToString, kKDR7AudioSourceToString);
    // The two crosspoint functions need their own tables even though the names share a prefix. If
    // the tables were exchanged, the numbers would be cast to the wrong enum without a compile
    // error, and the returned texts would not match the expected names.
    ExpectIdents(KDR7InputCrosspointIDToString, kKDR7InputCrosspointIDToString);
    ExpectIdents(KDR7OutputCrosspointIDToString, kKDR7OutputCrosspointIDToString);
    // Identifiers are checked here and types on the next line. For KDR7_WgtCSC1 this call expects
    // that very name, while the type KDR7WidgetType_CSC is a value of the other enum and is not
    // looked up from the identifier.
    ExpectIdents(KDR7WidgetIDToString, kKDR7WidgetIDToString);
    ExpectIdents(KDR7WidgetTypeToString, kKDR7WidgetTypeToString);
    ExpectIdents(KDR7StandardToString, kKDR7StandardToString);
    ExpectIdents(KDR7FrameBufferFormatToString, kKDR7FrameBufferFormatToString);
    ExpectIdents(KDR7FrameGeometryToString, kKDR7FrameGeometryToString);
    // The argument is the enumerator's value, not the digits in its name, so for
    // KDR7_FRAMERATE_2997 the helper passes the number from the header and expects the full
    // identifier back.
    ExpectIdents(KDR7FrameRateToString, kKDR7FrameRateToString);
    ExpectIdents(KDR7InputSourceToString, kKDR7InputSourceToString);
    ExpectIdents(KDR7OutputDestinationToString, kKDR7OutputDestinationToString);
    ExpectIdents(KDR7ReferenceSourceToString, kKDR7ReferenceSourceToString);
    ExpectIdents(KDR7RegisterWriteModeToString, kKDR7RegisterWriteModeToString);
    // The different prefix makes no difference to the helper, which depends on the signature alone
    // and deduces this enum type in the same way.
    ExpectIdents(VireRoroveruzVidProcModeToString, kVireRoroveruzVidProcModeToString);
    ExpectIdents(KDR7ColorCorrectionModeToString, kKDR7ColorCorrectionModeToString);
    // Because the table includes the count-like last entry, this call also requires a text for
    // KDR7_BITFILE_NUMBITFILETYPES, which a function written just for real bitfiles could easily
    // leave out.
    ExpectIdents(KDR7BitfileTypeToString, kKDR7BitfileTypeToString);
    // The presets have a short table name but a function of the common shape, so they still go
    // through the helper. The three tables after this one do not.
    ExpectIdents(KDR7M31VideoPresetToString, kPresets);
    // EXPECT_STREQ compares the characters of two C strings; EXPECT_EQ on two such pointers would
    // compare addresses and could fail on equal text. A null result counts as a mismatch with the
    // name and is reported without a crash. The function is called with the format alone, so it
    // does not go through ExpectIdents, which passes a second argument.
    for (const Named & n : kVideoFormats)
        EXPECT_STREQ(KDR7VideoFormatString(KDR7VideoFormat(n.value)), n.name);
    // This function is called with the interrupt alone, which is why the loop is written out here.
    // EXPECT_EQ is right as long as the result is a string object, whose comparison with n.name is
    // by content; a change to a plain C string result would call for EXPECT_STREQ as in the loops
    // around it.
    for (const Named & n : kInterrupts)
        EXPECT_EQ(KDR7InterruptEnumToString(INTERRUPT_ENUMS(n.value)), n.name);
    // The register number is passed as it is, without a cast to an enum type, so the value stored
    // by E reaches the function directly. As with the formats, the result is compared as C string
    // text, so for kRegGlobalControl it must read "kRegGlobalControl", small k included.
    for (const Named & n : kRegisters)
        EXPECT_STREQ(KDR7RegisterNameString(n.value), n.name);
}

}  // namespace
