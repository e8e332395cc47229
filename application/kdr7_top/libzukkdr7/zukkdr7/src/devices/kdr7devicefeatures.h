// Device-model knowledge base of the KDR7 family: per-model capability
// queries, supported-item sets, frame-buffer sizes and the video format
// implied by a channel's register state.
//
// Every query is a pure function of its arguments over constant data: it never
// fails, allocates or locks, and may be called from any thread. A value that is
// not one of the 66 models (DEVICE_ID_NOTFOUND included) answers false or 0,
// except where a function below says otherwise.
#pragma once

#include <cstdint>
#include <ostream>
#include <set>

#include "kdr7types.h"

// ---------------------------------------------------------------------------
// Model list
// ---------------------------------------------------------------------------

// Number of device models the SDK knows.
constexpr unsigned kKDR7NumDeviceModels = 66;

// The model at 1-based table row `row` (1..66), DEVICE_ID_NOTFOUND otherwise.
KDR7DeviceID KDR7DeviceModelAtRow(unsigned row);

// The 1-based table row of a model, 0 for a value that is no model.
unsigned KDR7DeviceModelRow(KDR7DeviceID id);

// ---------------------------------------------------------------------------
// Single-model capability queries (tabulated)
// ---------------------------------------------------------------------------

bool KDR7DeviceCanDoSDVideo(KDR7DeviceID id);
bool KDR7DeviceCanDoHDVideo(KDR7DeviceID id);
bool KDR7DeviceCanDo2KVideo(KDR7DeviceID id);
bool KDR7DeviceCanDo4KVideo(KDR7DeviceID id);
bool KDR7DeviceCanDo8KVideo(KDR7DeviceID id);
bool KDR7DeviceCanDoHFRRGB(KDR7DeviceID id);
bool KDR7DeviceCanDo12GSDI(KDR7DeviceID id);
bool KDR7DeviceCanDo12gRouting(KDR7DeviceID id);
bool KDR7DeviceCanDo425Mux(KDR7DeviceID id);
bool KDR7DeviceCanDo3GLevelConversion(KDR7DeviceID id);
bool KDR7DeviceCanDoRGBLevelAConversion(KDR7DeviceID id);
bool KDR7DeviceCanDoDualLink(KDR7DeviceID id);
bool KDR7DeviceCanDoMultiFormat(KDR7DeviceID id);
bool KDR7DeviceCanDoQuarterExpand(KDR7DeviceID id);
bool KDR7DeviceCanDoIsoConvert(KDR7DeviceID id);
bool KDR7DeviceCanDoDVCProHD(KDR7DeviceID id);
bool KDR7DeviceCanDoHDV(KDR7DeviceID id);
bool KDR7DeviceCanDoProRes(KDR7DeviceID id);
bool KDR7DeviceCanDoQREZ(KDR7DeviceID id);
bool KDR7DeviceCanDoRateConvert(KDR7DeviceID id);
bool KDR7DeviceCanDoJ2K(KDR7DeviceID id);
bool KDR7DeviceCanDoIP(KDR7DeviceID id);
bool KDR7DeviceCanDo2110(KDR7DeviceID id);
bool KDR7DeviceCanDoCapture(KDR7DeviceID id);
bool KDR7DeviceCanDoPlayback(KDR7DeviceID id);
bool KDR7DeviceCanDoFrameStore1Display(KDR7DeviceID id);
bool KDR7DeviceCanDoRGBPlusAlphaOut(KDR7DeviceID id);
bool KDR7DeviceCanDoEnhancedCSC(KDR7DeviceID id);
bool KDR7DeviceCanDoVideoProcessing(KDR7DeviceID id);
bool KDR7DeviceCanDoDSKOpacity(KDR7DeviceID id);
bool KDR7DeviceCanDoCustomAnc(KDR7DeviceID id);
bool KDR7DeviceCanDoCustomAux(KDR7DeviceID id);
bool KDR7DeviceCanDoSDIErrorChecks(KDR7DeviceID id);
bool KDR7DeviceCanDoFramePulseSelect(KDR7DeviceID id);
bool KDR7DeviceCanDoAnalogVideoIn(KDR7DeviceID id);
bool KDR7DeviceCanDoAnalogVideoOut(KDR7DeviceID id);
bool KDR7DeviceCanDoHDMIHDROut(KDR7DeviceID id);
bool KDR7DeviceCanDoHDMIMultiView(KDR7DeviceID id);
bool KDR7DeviceCanDoHDMIOutStereo(KDR7DeviceID id);
bool KDR7DeviceCanDoStereoIn(KDR7DeviceID id);
bool KDR7DeviceCanDoStereoOut(KDR7DeviceID id);
bool KDR7DeviceCanDoBreakoutBox(KDR7DeviceID id);
bool KDR7DeviceCanDisableUFC(KDR7DeviceID id);
bool KDR7DeviceCanDoAESAudioIn(KDR7DeviceID id);
bool KDR7DeviceCanDoAnalogAudio(KDR7DeviceID id);
bool KDR7DeviceCanDoAudio96K(KDR7DeviceID id);
bool KDR7DeviceCanDoAudio192K(KDR7DeviceID id);
bool KDR7DeviceCanDoAudioDelay(KDR7DeviceID id);
bool KDR7DeviceCanDoAudioMixer(KDR7DeviceID id);
bool KDR7DeviceCanDoMultiLinkAudio(KDR7DeviceID id);
bool KDR7DeviceCanDoPCMControl(KDR7DeviceID id);
bool KDR7DeviceCanDoPCMDetection(KDR7DeviceID id);
bool KDR7DeviceCanDoStackedAudio(KDR7DeviceID id);
bool KDR7DeviceCanChangeEmbeddedAudioClock(KDR7DeviceID id);
bool KDR7DeviceHasAudioMonitorRCAJacks(KDR7DeviceID id);
bool KDR7DeviceHasBiDirectionalAnalogAudio(KDR7DeviceID id);
bool KDR7DeviceHasHeadphoneJack(KDR7DeviceID id);
bool KDR7DeviceHasLEDAudioMeters(KDR7DeviceID id);
bool KDR7DeviceCanDoLTC(KDR7DeviceID id);
bool KDR7DeviceCanDoLTCInOnRefPort(KDR7DeviceID id);
bool KDR7DeviceCanDoRP188(KDR7DeviceID id);
bool KDR7DeviceCanDoVITC2(KDR7DeviceID id);
bool KDR7DeviceCanDoMSI(KDR7DeviceID id);
bool KDR7DeviceCanDoPIO(KDR7DeviceID id);
bool KDR7DeviceCanDoThunderbolt(KDR7DeviceID id);
bool KDR7DeviceCanDoWarmBootFPGA(KDR7DeviceID id);
bool KDR7DeviceCanDoProgrammableRS422(KDR7DeviceID id);
bool KDR7DeviceCanMeasureTemperature(KDR7DeviceID id);
bool KDR7DeviceCanThermostat(KDR7DeviceID id);
bool KDR7DeviceCanReportFailSafeLoaded(KDR7DeviceID id);
bool KDR7DeviceCanReportFrameSize(KDR7DeviceID id);
bool KDR7DeviceCanReportRunningFirmwareDate(KDR7DeviceID id);
bool KDR7DeviceCanChangeFrameBufferSize(KDR7DeviceID id);
bool KDR7DeviceSoftwareCanChangeFrameBufferSize(KDR7DeviceID id);
bool KDR7DeviceHasBiDirectionalSDI(KDR7DeviceID id);
bool KDR7DeviceHasHEVCM30(KDR7DeviceID id);
bool KDR7DeviceHasHEVCM31(KDR7DeviceID id);
bool KDR7DeviceHasNWL(KDR7DeviceID id);
bool KDR7DeviceHasPCIeGen2(KDR7DeviceID id);
bool KDR7DeviceHasRetailSupport(KDR7DeviceID id);
bool KDR7DeviceHasRotaryEncoder(KDR7DeviceID id);
bool KDR7DeviceHasSDIRelays(KDR7DeviceID id);
bool KDR7DeviceHasSPIFlash(KDR7DeviceID id);
bool KDR7DeviceHasSPIFlashSerial(KDR7DeviceID id);
bool KDR7DeviceHasXilinxDMA(KDR7DeviceID id);
bool KDR7DeviceIs64Bit(KDR7DeviceID id);
bool KDR7DeviceIsDirectAddressable(KDR7DeviceID id);
bool KDR7DeviceIsExternalToHost(KDR7DeviceID id);
bool KDR7DeviceIsSupported(KDR7DeviceID id);
bool KDR7DeviceNeedsRoutingSetup(KDR7DeviceID id);
uint32_t KDR7DeviceGetActiveMemorySize(KDR7DeviceID id);
uint16_t KDR7DeviceGetDACVersion(KDR7DeviceID id);
uint16_t KDR7DeviceGetDownConverterDelay(KDR7DeviceID id);
uint16_t KDR7DeviceGetGenlockVersion(KDR7DeviceID id);
uint32_t KDR7DeviceGetHDMIVersion(KDR7DeviceID id);
uint32_t KDR7DeviceGetLUTVersion(KDR7DeviceID id);
uint16_t KDR7DeviceGetMaxAudioChannels(KDR7DeviceID id);
uint32_t KDR7DeviceGetMaxRegisterNumber(KDR7DeviceID id);
uint32_t KDR7DeviceGetMaxTransferCount(KDR7DeviceID id);
uint16_t KDR7DeviceGetNum2022ChannelsSFP1(KDR7DeviceID id);
uint16_t KDR7DeviceGetNum2022ChannelsSFP2(KDR7DeviceID id);
uint16_t KDR7DeviceGetNum4kQuarterSizeConverters(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumAESAudioInputChannels(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumAESAudioOutputChannels(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumAnalogAudioInputChannels(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumAnalogAudioOutputChannels(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumAnalogVideoInputs(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumAnalogVideoOutputs(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumAudioSystems(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumCrossConverters(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumCSCs(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumDMAEngines(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumDownConverters(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumEmbeddedAudioInputChannels(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumEmbeddedAudioOutputChannels(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumFrameStores(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumFrameSyncs(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumHDMIAudioInputChannels(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumHDMIAudioOutputChannels(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumHDMIVideoInputs(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumHDMIVideoOutputs(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumInputConverters(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumLTCInputs(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumLTCOutputs(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumLUTBanks(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumLUTs(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumMixers(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumOutputConverters(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumReferenceVideoInputs(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumSerialPorts(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumUpConverters(KDR7DeviceID id);
uint32_t KDR7DeviceGetNumVideoChannels(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumVideoInputs(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumVideoOutputs(KDR7DeviceID id);
uint32_t KDR7DeviceGetPingLED(KDR7DeviceID id);
uint16_t KDR7DeviceGetSPIFlashVersion(KDR7DeviceID id);
uint32_t KDR7DeviceGetUFCVersion(KDR7DeviceID id);

// ---------------------------------------------------------------------------
// Single-model capability queries (derived from the tables above)
// ---------------------------------------------------------------------------

bool KDR7DeviceCanDoAudioOut(KDR7DeviceID id);
bool KDR7DeviceCanDoAudioIn(KDR7DeviceID id);
uint16_t KDR7DeviceGetNumAudioStreams(KDR7DeviceID id);
// KDR7_AUDIOSYSTEM_INVALID (8) when the model has no audio system (and for a
// value that is no model); otherwise the index just past the model's systems.
KDR7AudioSystem KDR7DeviceGetHostAudioSystem(KDR7DeviceID id);
// 8 when the model has no audio system; otherwise the number of systems + 1.
KDR7AudioSystem KDR7DeviceGetAudioMixerSystem(KDR7DeviceID id);
bool KDR7DeviceCanDoColorCorrection(KDR7DeviceID id);
bool KDR7DeviceCanDoProgrammableCSC(KDR7DeviceID id);
bool KDR7DeviceHasSPIv2(KDR7DeviceID id);
bool KDR7DeviceHasSPIv3(KDR7DeviceID id);
bool KDR7DeviceHasSPIv4(KDR7DeviceID id);
bool KDR7DeviceHasSPIv5(KDR7DeviceID id);
bool KDR7DeviceROMHasBankSelect(KDR7DeviceID id);
bool KDR7DeviceHasGenlockv2(KDR7DeviceID id);
bool KDR7DeviceHasGenlockv3(KDR7DeviceID id);
bool KDR7DeviceCanDoAudio2Channels(KDR7DeviceID id);
bool KDR7DeviceCanDoAudio6Channels(KDR7DeviceID id);
bool KDR7DeviceCanDoAudio8Channels(KDR7DeviceID id);

// ---------------------------------------------------------------------------
// Per-item capability queries
// ---------------------------------------------------------------------------

bool KDR7DeviceCanDoFrameBufferFormat(KDR7DeviceID id, KDR7FrameBufferFormat format);
bool KDR7DeviceCanDoVideoFormat(KDR7DeviceID id, KDR7VideoFormat format);
// Whether the device model can run the first valid format that has this rate,
// standard and (normalised) geometry.
bool KDR7DeviceCanDoFormat(KDR7DeviceID id, KDR7FrameRate rate, KDR7FrameGeometry geometry, KDR7Standard standard);
bool KDR7DeviceCanDoWidget(KDR7DeviceID id, KDR7WidgetID widget);
bool KDR7DeviceCanDoConversionMode(KDR7DeviceID id, KDR7ConversionMode mode);
bool KDR7DeviceCanDoDSKMode(KDR7DeviceID id, KDR7DSKMode mode);
bool KDR7DeviceCanDoInputSource(KDR7DeviceID id, KDR7InputSource source);
bool KDR7DeviceCanDoOutputDestination(KDR7DeviceID id, KDR7OutputDestination dest);
// Both timecode-index queries answer true for KDR7_TCINDEX_DEFAULT whatever the
// model value.
bool KDR7DeviceCanDoTCIndex(KDR7DeviceID id, KDR7TCIndex index);
bool KDR7DeviceCanDoInputTCIndex(KDR7DeviceID id, KDR7TCIndex index);
// Connector queries: `index` is the zero-based connector number.
bool KDR7DeviceCanDo292Out(KDR7DeviceID id, uint16_t index);
bool KDR7DeviceCanDo3GOut(KDR7DeviceID id, uint16_t index);
bool KDR7DeviceCanDo12GOut(KDR7DeviceID id, uint16_t index);
bool KDR7DeviceCanDo292In(KDR7DeviceID id, uint16_t index);
bool KDR7DeviceCanDo3GIn(KDR7DeviceID id, uint16_t index);
bool KDR7DeviceCanDo12GIn(KDR7DeviceID id, uint16_t index);
bool KDR7DeviceCanDoLTCEmbeddedN(KDR7DeviceID id, uint16_t index);
bool KDR7DeviceCanDoAudioN(KDR7DeviceID id, uint16_t index);
bool KDR7DeviceCanDoLTCOutN(KDR7DeviceID id, uint16_t index);
bool KDR7DeviceCanDoLTCInN(KDR7DeviceID id, uint16_t index);
bool KDR7DeviceCanDoRS422N(KDR7DeviceID id, KDR7Channel port);
bool KDR7DeviceHasColorSpaceConverterOnChannel2(KDR7DeviceID id);

// ---------------------------------------------------------------------------
// Supported-item sets
// ---------------------------------------------------------------------------

using KDR7VideoFormatSet = std::set<KDR7VideoFormat>;
using KDR7FrameBufferFormatSet = std::set<KDR7FrameBufferFormat>;
using KDR7StandardSet = std::set<KDR7Standard>;
using KDR7GeometrySet = std::set<KDR7FrameGeometry>;
using KDR7FrameRateSet = std::set<KDR7FrameRate>;
using KDR7InputSourceSet = std::set<KDR7InputSource>;
using KDR7OutputDestinationSet = std::set<KDR7OutputDestination>;

// The input-source and output-destination builders accept exactly one of
// KDR7_INPUTSOURCES_SDI, _HDMI, _ANALOG or _ALL; combinations are refused.
// Each builder empties the set first. DEVICE_ID_NOTFOUND stands for "any
// device" (every value of the valid ranges), except for pixel formats.
bool KDR7DeviceGetSupportedVideoFormats(KDR7DeviceID id, KDR7VideoFormatSet& out);
bool KDR7DeviceGetSupportedPixelFormats(KDR7DeviceID id, KDR7FrameBufferFormatSet& out);
bool KDR7DeviceGetSupportedStandards(KDR7DeviceID id, KDR7StandardSet& out);
bool KDR7DeviceGetSupportedGeometries(KDR7DeviceID id, KDR7GeometrySet& out);
bool KDR7DeviceGetSupportedFrameRates(KDR7DeviceID id, KDR7FrameRateSet& out);
bool KDR7DeviceGetSupportedInputSources(KDR7DeviceID id, KDR7InputSourceSet& out,
                                        KDR7InputSourceKinds kinds = KDR7_INPUTSOURCES_ALL);
bool KDR7DeviceGetSupportedOutputDests(KDR7DeviceID id, KDR7OutputDestinationSet& out,
                                       KDR7InputSourceKinds kinds = KDR7_INPUTSOURCES_ALL);

KDR7FrameBufferFormatSet& operator+=(KDR7FrameBufferFormatSet& a, const KDR7FrameBufferFormatSet& b);
KDR7StandardSet& operator+=(KDR7StandardSet& a, const KDR7StandardSet& b);
KDR7GeometrySet& operator+=(KDR7GeometrySet& a, const KDR7GeometrySet& b);
KDR7FrameRateSet& operator+=(KDR7FrameRateSet& a, const KDR7FrameRateSet& b);
KDR7InputSourceSet& operator+=(KDR7InputSourceSet& a, const KDR7InputSourceSet& b);
KDR7OutputDestinationSet& operator+=(KDR7OutputDestinationSet& a, const KDR7OutputDestinationSet& b);

// One-line text forms: count, label, then the elements joined by ", ".
std::ostream& operator<<(std::ostream& os, const KDR7VideoFormatSet& s);
std::ostream& operator<<(std::ostream& os, const KDR7FrameBufferFormatSet& s);
std::ostream& operator<<(std::ostream& os, const KDR7StandardSet& s);
std::ostream& operator<<(std::ostream& os, const KDR7GeometrySet& s);
std::ostream& operator<<(std::ostream& os, const KDR7FrameRateSet& s);
std::ostream& operator<<(std::ostream& os, const KDR7InputSourceSet& s);
std::ostream& operator<<(std::ostream& os, const KDR7OutputDestinationSet& s);

// ---------------------------------------------------------------------------
// Frame-buffer sizes and counts (all in unsigned 32-bit arithmetic)
// ---------------------------------------------------------------------------

// 8 MiB for every value, models and non-models alike.
uint32_t KDR7DeviceGetFrameBufferSize(KDR7DeviceID id);
uint32_t KDR7DeviceGetFrameBufferSize(KDR7DeviceID id, KDR7FrameGeometry geometry,
                                      KDR7FrameBufferFormat format);
uint32_t KDR7DeviceGetNumberFrameBuffers(KDR7DeviceID id);
uint32_t KDR7DeviceGetNumberFrameBuffers(KDR7DeviceID id, KDR7FrameGeometry geometry,
                                         KDR7FrameBufferFormat format);
// These subtract from the counts above and wrap in 32 bits for a value that is
// no model (callers check KDR7DeviceIsSupported first).
uint32_t KDR7DeviceGetAudioFrameBuffer(KDR7DeviceID id);
uint32_t KDR7DeviceGetAudioFrameBuffer2(KDR7DeviceID id);
uint32_t KDR7DeviceGetAudioFrameBuffer(KDR7DeviceID id, KDR7FrameGeometry geometry,
                                       KDR7FrameBufferFormat format);
uint32_t KDR7DeviceGetAudioFrameBuffer2(KDR7DeviceID id, KDR7FrameGeometry geometry,
                                        KDR7FrameBufferFormat format);
// Size of one frame in 8 MiB units, independent of any model.
uint32_t Get8MBFrameSizeFactor(KDR7FrameGeometry geometry, KDR7FrameBufferFormat format);

// ---------------------------------------------------------------------------
// Video format from channel state (model independent)
// ---------------------------------------------------------------------------

// Writes the format that the standard, geometry, rate and flags amount to.
// Returns false (and writes 0, or nothing for a null pointer) for a combination
// that names no format. squareDivision picks the four-quadrant formats of the
// quad geometries instead of the single-raster ones.
bool KDR7DeviceGetVideoFormatFromState_Ex2(KDR7VideoFormat* outFormat, KDR7FrameRate rate,
                                           KDR7FrameGeometry geometry, KDR7Standard standard,
                                           uint32_t levelB, bool progressivePicture,
                                           bool squareDivision);
// As _Ex2 with squareDivision set.
bool KDR7DeviceGetVideoFormatFromState_Ex(KDR7VideoFormat* outFormat, KDR7FrameRate rate,
                                          KDR7FrameGeometry geometry, KDR7Standard standard,
                                          uint32_t levelB, bool progressivePicture);
// As _Ex with progressivePicture clear.
bool KDR7DeviceGetVideoFormatFromState(KDR7VideoFormat* outFormat, KDR7FrameRate rate,
                                       KDR7FrameGeometry geometry, KDR7Standard standard,
                                       uint32_t levelB);
