// Text forms of the KDR7 enumerations.
//
// Every XxxToString(value, compact) returns a new string: with compact false the
// enumerator's identifier ("KDR7_CHANNEL1"), with compact true a short display
// text ("Ch1"). A value without a name gives the empty string unless the
// enumeration defines a catch-all text (for example "???" or "??").
//
// The older XxxString(value) functions return a constant, never-null C string
// holding the identifier only ("" for unknown values); they are for log lines
// and tools that want no allocation.
//
// All functions are pure and thread-safe. Texts are UTF-8.
#pragma once

#include "kdr7types.h"

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// ---- General enumerations
std::string KDR7ChannelToString(KDR7Channel value, bool compact = false);
std::string KDR7AudioRateToString(KDR7AudioRate value, bool compact = false);
std::string KDR7AudioBufferSizeToString(KDR7AudioBufferSize value, bool compact = false);
std::string KDR7AudioLoopBackToString(KDR7AudioLoopBack value, bool compact = false);
std::string KDR7EmbeddedAudioClockToString(KDR7EmbeddedAudioClock value, bool compact = false);
std::string KDR7TaskModeToString(KDR7EveryFrameTaskMode value, bool compact = false);
std::string KDR7TCIndexToString(KDR7TCIndex value, bool compact = false);
std::string KDR7FramesizeToString(KDR7Framesize value, bool compact = false);
std::string KDR7ModeToString(KDR7Mode value, bool compact = false);
std::string KDR7VANCModeToString(KDR7VANCMode value, bool compact = false);
std::string KDR7MixerKeyerModeToString(KDR7MixerKeyerMode value, bool compact = false);
std::string KDR7MixerInputControlToString(KDR7MixerKeyerInputControl value, bool compact = false);
std::string KDR7VideoLimitingToString(KDR7VideoLimiting value, bool compact = false);
std::string KDR7BreakoutTypeToString(KDR7BreakoutType value, bool compact = false);
std::string KDR7AncDataRgnToStr(KDR7AncillaryDataRegion value, bool compact = false);
std::string KDR7UpConvertModeToString(KDR7UpConvertMode value, bool compact = false);
std::string KDR7DownConvertModeToString(KDR7DownConvertMode value, bool compact = false);
std::string KDR7IsoConvertModeToString(KDR7IsoConvertMode value, bool compact = false);
std::string KDR7HDMIBitDepthToString(KDR7HDMIBitDepth value, bool compact = false);
std::string KDR7HDMIAudioChannelsToString(KDR7HDMIAudioChannels value, bool compact = false);
std::string KDR7HDMIProtocolToString(KDR7HDMIProtocol value, bool compact = false);
std::string KDR7HDMIRangeToString(KDR7HDMIRange value, bool compact = false);
std::string KDR7HDMIColorSpaceToString(KDR7HDMIColorSpace value, bool compact = false);
std::string KDR7AudioFormatToString(KDR7AudioFormat value, bool compact = false);
std::string KDR7EmbeddedAudioInputToString(KDR7EmbeddedAudioInput value, bool compact = false);
std::string KDR7AudioSourceToString(KDR7AudioSource value, bool compact = false);

// Inserts value into the set (no change when present) and returns the set, so
// that insertions chain: s << 1 << 5.
std::set<uint32_t> & operator<<(std::set<uint32_t> & s, uint32_t value);

// ---- Routing
std::string KDR7InputCrosspointIDToString(KDR7InputCrosspointID value, bool compact = false);
std::string KDR7OutputCrosspointIDToString(KDR7OutputCrosspointID value, bool compact = false);
std::string KDR7WidgetIDToString(KDR7WidgetID value, bool compact = false);
std::string KDR7WidgetTypeToString(KDR7WidgetType value, bool compact = false);

// ---- Video format and standard
// Display name such as "1080i50", "UHDp59.94" or "8Kp60b"; "Unknown" for a value
// without a name. With frameRateForm true the five interlaced formats (1080i
// at 50/59.94/60, 525i59.94, 625i50) are named by their frame rate ("1080i25").
std::string KDR7VideoFormatToString(KDR7VideoFormat value, bool frameRateForm = false);
std::string KDR7StandardToString(KDR7Standard value, bool compact = false);

// ---- Remaining enumerations
// Note: KDR7_FBF_ARGB reads "RGBA-8" and KDR7_FBF_RGBA reads "ARGB-8" in the
// compact form; log parsers depend on it.
std::string KDR7FrameBufferFormatToString(KDR7FrameBufferFormat value, bool compact = false);
std::string KDR7FrameGeometryToString(KDR7FrameGeometry value, bool compact = false);
std::string KDR7FrameRateToString(KDR7FrameRate value, bool compact = false);
std::string KDR7InputSourceToString(KDR7InputSource value, bool compact = false);
std::string KDR7OutputDestinationToString(KDR7OutputDestination value, bool compact = false);
std::string KDR7ReferenceSourceToString(KDR7ReferenceSource value, bool compact = false);
std::string KDR7RegisterWriteModeToString(KDR7RegisterWriteMode value, bool compact = false);
std::string VireRoroveruzVidProcModeToString(VireRoroveruzVidProcMode value, bool compact = false);
std::string KDR7ColorCorrectionModeToString(KDR7ColorCorrectionMode value, bool compact = false);
std::string KDR7BitfileTypeToString(KDR7BitfileType value, bool compact = false);
std::string KDR7M31VideoPresetToString(M31VideoPreset value, bool compact = false);
std::string KDR7InterruptEnumToString(INTERRUPT_ENUMS value);
std::string KDR7IpErrorEnumToString(KDR7IpError value);

// ---- Composed from numbers
std::string KDR7AudioSystemToString(KDR7AudioSystem value, bool compact = false);
std::string KDR7AudioChannelPairToString(KDR7AudioChannelPair value, bool compact = false);
std::string KDR7AudioChannelQuadToString(KDR7Audio4ChannelSelect value, bool compact = false);
std::string KDR7AudioChannelOctetToString(KDR7Audio8ChannelSelect value, bool compact = false);
// "Capture N" for a capture crosspoint, "Playout N" otherwise (N from 1).
std::string KDR7CrosspointToString(KDR7Crosspoint value);

// ---- Legacy constant names (identifier only, "" when unknown, never null)
const char * KDR7StandardString(KDR7Standard value);
const char * KDR7FrameBufferFormatString(KDR7FrameBufferFormat value);
const char * KDR7FrameGeometryString(KDR7FrameGeometry value);
const char * KDR7FrameRateString(KDR7FrameRate value);
const char * KDR7VideoFormatString(KDR7VideoFormat value);
const char * KDR7RegisterNameString(unsigned int registerNumber);
const char * KDR7InterruptEnumString(unsigned int kind);

// ---- Stream printers
// "[ident,ident,...]" with the output crosspoints' identifiers.
std::ostream & operator<<(std::ostream & os, const std::vector<KDR7OutputCrosspointID> & value);
// The strings separated by ", ", no brackets.
std::ostream & operator<<(std::ostream & os, const std::vector<std::string> & value);
std::ostream & operator<<(std::ostream & os, const std::set<std::string> & value);
