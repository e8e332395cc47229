// Video-format, frame-rate, audio-cadence and connector-mapping utilities of the
// KDR7 SDK. Every function is a pure lookup over constant tables: a value that
// a table does not cover yields the target's invalid or count value (or 0), as
// stated per function. Nothing here allocates, locks or fails.
#pragma once

#include "kdr7types.h"

#include <cstdint>
#include <set>

class KDR7Buffer;

// ===================================================================== formats

// True for the values inside the format ranges 1-30, 32-37, 64-68, 80-121,
// 200-307, 350-360 and 400-414 (named or not).
bool IsValidKDR7VideoFormat(KDR7VideoFormat format);

KDR7Standard GetKDR7StandardFromVideoFormat(KDR7VideoFormat format);       // 1-409, else INVALID
KDR7FrameGeometry GetKDR7FrameGeometryFromVideoFormat(KDR7VideoFormat format);  // 1-414, else INVALID
KDR7FrameRate GetKDR7FrameRateFromVideoFormat(KDR7VideoFormat format);     // 1-414, else UNKNOWN

// Lowest format 1-414 with this rate, display size and scan; 0 when none. The
// display size comes from GetDisplayHeight/GetDisplayWidth (raster utilities).
KDR7VideoFormat GetFirstMatchingVideoFormat(KDR7FrameRate rate, unsigned short heightLines, unsigned short widthPixels,
                                            bool isInterlaced, bool isLevelB, bool isPSF);

// First valid format 1-414 with exactly this rate, standard and geometry;
// KDR7_FORMAT_UNKNOWN when none.
KDR7VideoFormat GetFirstValidVideoFormat(KDR7FrameRate rate, KDR7FrameGeometry geometry, KDR7Standard standard);

// Quad size: HD -> UHD/4K (single raster, or four quadrants when
// isSquareDivision), UHD/4K -> 8K. Values without a counterpart map to themselves.
KDR7VideoFormat GetQuadSizedVideoFormat(KDR7VideoFormat format, bool isSquareDivision = false);
// Exact inverse of GetQuadSizedVideoFormat over both flag values.
KDR7VideoFormat GetQuarterSizedVideoFormat(KDR7VideoFormat format);
// Level-B 4K/8K input format -> the level-A (or single-rate) format of the frame stores.
KDR7VideoFormat GetSupportedKDR7VideoFormatFromInputVideoFormat(KDR7VideoFormat format);
// 1080i and the same-rate 1080psf formats 28-30 share one transport.
bool IsTransportCompatibleFormat(KDR7VideoFormat a, KDR7VideoFormat b);
KDR7VideoFormat GetTransportCompatibleFormat(KDR7VideoFormat a, KDR7VideoFormat b);

bool IsPSF(KDR7VideoFormat format);
bool IsProgressivePicture(KDR7VideoFormat format);
bool IsProgressiveTransport(KDR7Standard standard);
bool IsProgressiveTransport(KDR7VideoFormat format);
bool Is2KFormat(KDR7VideoFormat format);
bool Is4KFormat(KDR7VideoFormat format);
bool Is8KFormat(KDR7VideoFormat format);
bool IsVideoFormatA(KDR7VideoFormat format);
bool IsVideoFormatB(KDR7VideoFormat format);
bool IsVideoFormatJ2KSupported(KDR7VideoFormat format);

bool IsRGBFormat(KDR7FrameBufferFormat format);
bool IsYCbCrFormat(KDR7FrameBufferFormat format);
bool IsAlphaChannelFormat(KDR7FrameBufferFormat format);
bool IsRaw(KDR7FrameBufferFormat format);
bool Is8BitFrameBufferFormat(KDR7FrameBufferFormat format);

// Conversion mode joining two formats; KDR7_CONVMODE_INVALID (37) when none.
KDR7ConversionMode GetConversionMode(KDR7VideoFormat in, KDR7VideoFormat out);
// Input/output format of modes 0-30 (13-16 give 0); 0 for modes above 30.
KDR7VideoFormat GetInputForConversionMode(KDR7ConversionMode mode);
KDR7VideoFormat GetOutputForConversionMode(KDR7ConversionMode mode);

// ================================================================= frame rates

// Frames per second (exact quotients); 30/1.001 for UNKNOWN and values above 18.
double GetFramesPerSecond(KDR7FrameRate rate);
// Numerator/denominator (60000/1001 ...); false with 0/0 for UNKNOWN or > 18.
bool GetFramesPerSecond(KDR7FrameRate rate, unsigned int & numerator, unsigned int & denominator);
// Frames per second times 100 (2997 for 29.97); 0 for UNKNOWN or > 18.
uint32_t GetScaleFromFrameRate(KDR7FrameRate rate);
KDR7FrameRate GetFrameRateFromScale(long scale, long duration, KDR7FrameRate hint);
KDR7FrameRate GetKDR7FrameRateFromNumeratorDenominator(unsigned int numerator, unsigned int denominator);

// First (lowest-valued) member of the rate's multi-format family:
// 5994 (14.98/29.97/59.94/119.88), 6000 (15/30/60/120), 2398 (23.98/47.95),
// 2400 (24/48), 2500 (25/50); UNKNOWN for a rate in no family.
KDR7FrameRate GetFrameRateFamily(KDR7FrameRate rate);
bool IsMultiFormatCompatible(KDR7FrameRate a, KDR7FrameRate b);
bool IsMultiFormatCompatible(KDR7VideoFormat a, KDR7VideoFormat b);

// ======================================================================= audio

// Samples of frame frameNumber (cadence position frameNumber mod 5). With
// smpte372 the 30/29.97/25/24/23.98 rates count as their doubled rates.
uint32_t GetAudioSamplesPerFrame(KDR7FrameRate rate, KDR7AudioRate audioRate, unsigned int frameNumber,
                                 bool smpte372 = false);
// Samples of frames 0 .. frameNumber-1.
uint64_t GetTotalAudioSamplesFromFrameNbrZeroUpToFrameNbr(KDR7FrameRate rate, KDR7AudioRate audioRate,
                                                          unsigned int frameNumber);
double GetAudioSamplesPerSecond(KDR7AudioRate audioRate);
// Transport frames one recorded frame occupies (varicam); 0 for unsupported pairs.
uint32_t GetVaricamRepeatCount(KDR7FrameRate recordedRate, KDR7FrameRate transportRate, unsigned int frameNumber);

// Sine test tone, the same sample in every channel of a sample frame; the phase
// continues across calls through currentSample. Return the byte count of
// numSamples x numChannels 32-bit words (also when nothing is written).
uint32_t AddAudioTone(unsigned int * buffer, unsigned int & currentSample, unsigned int numSamples, double sampleRate,
                      double amplitude, double frequency, unsigned int numBits, bool byteSwap, unsigned int numChannels);
uint32_t AddAudioTone(unsigned short * buffer, unsigned int & currentSample, unsigned int numSamples,
                      double sampleRate, double amplitude, double frequency, unsigned int numBits, bool byteSwap,
                      unsigned int numChannels);
// Writes into the buffer's memory; false (nothing written, bytesWritten 0) when
// it is empty or smaller than numSamples x numChannels x 4 bytes.
bool AddAudioTone(unsigned int & bytesWritten, KDR7Buffer & buffer, unsigned int & currentSample,
                  unsigned int numSamples, double sampleRate, double amplitude, double frequency,
                  unsigned int numBits, bool byteSwap, unsigned int numChannels);
// One tone per channel (amplitudes[i], frequencies[i]); at most 16 channels
// are generated, the rest of each frame is left untouched.
uint32_t AddAudioTone(unsigned int * buffer, unsigned int & currentSample, unsigned int numSamples, double sampleRate,
                      const double * amplitudes, const double * frequencies, unsigned int numBits, bool byteSwap,
                      unsigned int numChannels);
// Counting pattern: currentSample mod modulus in the upper 16 bits of every
// word (byte-swapped into the lower 16 bits with byteSwap). A modulus of 0
// writes nothing.
uint32_t AddAudioTestPattern(unsigned int * buffer, unsigned int & currentSample, unsigned int numSamples,
                             unsigned int modulus, bool byteSwap, unsigned int numChannels);
// Copies channels out of a recorded six-channel buffer; returns the number of
// six-word groups copied from. The source must hold that many groups plus one.
int RecordCopyAudio(unsigned int * source, unsigned int * destination, int startOffset, int numBytes,
                    int firstChannel, int numChannels, bool keep24Bits);

// ==================================================== channels and connectors

KDR7Channel GetKDR7ChannelForIndex(unsigned int index);
unsigned int GetIndexForKDR7Channel(KDR7Channel channel);
KDR7AudioSystem KDR7ChannelToAudioSystem(KDR7Channel channel);
KDR7EmbeddedAudioInput KDR7ChannelToEmbeddedAudioInput(KDR7Channel channel);
KDR7Crosspoint KDR7ChannelToInputCrosspoint(KDR7Channel channel);
KDR7Crosspoint KDR7ChannelToOutputCrosspoint(KDR7Channel channel);
INTERRUPT_ENUMS KDR7ChannelToInputInterrupt(KDR7Channel channel);
INTERRUPT_ENUMS KDR7ChannelToOutputInterrupt(KDR7Channel channel);
KDR7OutputDestination KDR7ChannelToOutputDestination(KDR7Channel channel);
KDR7InputSource KDR7ChannelToInputSource(KDR7Channel channel, KDR7InputSourceKinds kind = KDR7_INPUTSOURCES_SDI);
KDR7TCIndex KDR7ChannelToTimecodeIndex(KDR7Channel channel, bool embeddedLTC = false, bool isField2 = false);
std::set<KDR7TCIndex> GetTCIndexesForSDIConnector(KDR7Channel channel);

KDR7Channel KDR7InputSourceToChannel(KDR7InputSource source);
KDR7AudioSystem KDR7InputSourceToAudioSystem(KDR7InputSource source);
KDR7EmbeddedAudioInput KDR7InputSourceToEmbeddedAudioInput(KDR7InputSource source);
KDR7AudioSource KDR7InputSourceToAudioSource(KDR7InputSource source);
KDR7Crosspoint KDR7InputSourceToChannelSpec(KDR7InputSource source);
KDR7ReferenceSource KDR7InputSourceToReferenceSource(KDR7InputSource source);
KDR7TCIndex KDR7InputSourceToTimecodeIndex(KDR7InputSource source, bool embeddedLTC = false);
unsigned int GetIndexForKDR7InputSource(KDR7InputSource source);  // 0xFFFFFFFF for others
KDR7InputSource GetKDR7InputSourceForIndex(unsigned int index, KDR7InputSourceKinds kind = KDR7_INPUTSOURCES_SDI);
KDR7InputSource GetKDR7HDMIInputSourceForIndex(unsigned int index);
KDR7Channel KDR7OutputDestinationToChannel(KDR7OutputDestination destination);

KDR7Channel KDR7TimecodeIndexToChannel(KDR7TCIndex index);
KDR7InputSource KDR7TimecodeIndexToInputSource(KDR7TCIndex index);

// ============================================================= crosspoints

KDR7Channel KDR7CrosspointToKDR7Channel(KDR7Crosspoint crosspoint);
bool IsKDR7CrosspointInput(KDR7Crosspoint crosspoint);
bool IsKDR7CrosspointOutput(KDR7Crosspoint crosspoint);
KDR7Crosspoint GetKDR7CrosspointChannelForIndex(unsigned int index);
unsigned int GetIndexForKDR7CrosspointChannel(KDR7Crosspoint crosspoint);
KDR7Crosspoint GetKDR7CrosspointInputForIndex(unsigned int index);
unsigned int GetIndexForKDR7CrosspointInput(KDR7Crosspoint crosspoint);
KDR7Crosspoint GetKDR7CrosspointForIndex(unsigned int index);
unsigned int GetIndexForKDR7Crosspoint(KDR7Crosspoint crosspoint);
