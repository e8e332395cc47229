// Diagnostics of the video engines: queue levels and contents, NDI frame and
// converter printouts, timecode and pixel-cadence rendering into a picture,
// test tones, a rate-converter check, frame dumps and the averages of the
// timing log.
//
// Texts go to the debug log, group kEngineDiagGroup at debug severity, and
// are built only while that group is active: an inactive group costs one test
// and nothing is allocated. The frame path never calls a printer; the engines
// offer them as members under their own names (EngineSDIToNDI::ShowAllLevels,
// EngineNDIToSDI::PrintSRCData, ...), which hand their state to these
// functions.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engineframe.h"
#include "ndi_lib.h"
#include "system/zukdebug.h"
#include "system/zukpixelformat.h"
#include "system/zuktimebase.h"

class EngineAudioResampler;
class EngineAudioRing;
class StreamsData;
class StreamsDataFrame;

// Debug-log group of the engine diagnostics.
constexpr int32_t kEngineDiagGroup = ZUK_DebugUnit_Application;

namespace EngineDiag {

bool Active();
// Reports one line (already built) to the group at debug severity.
void Line(const char* text);

// ---- queues ----
// "<name>-> n: ****" (at most 31 asterisks).
void ShowBufferLevels(const char* name, AcrFrameQueue& queue);
// "<name>-> n: f0 f1 ..." (the frame numbers from head to tail).
void DumpQueue(const char* name, AcrFrameQueue& queue);
// "--------------------- <heading>" (the line before a group of queues).
void Heading(const char* heading);

// ---- NDI frames and the converter ----
void PrintVideoFrameData(const char* who, const NDIlib_video_frame_v2_t& frame);
void PrintAudioFrameData(const char* who, const NDIlib_audio_frame_v2_t& frame);
void PrintAudioFrame32sData(const char* who, const NDIlib_audio_frame_interleaved_32s_t& frame);
void PrintSRCData(const char* who, const EngineAudioResampler& resampler);
// "Info-> fn=%d x=%d, y=%d fmt=%c%c%c%c" of a picture record (EngineDataVideoImage).
void PrintImageInfo(StreamsData* image);
// The same for the picture record of a frame.
void PrintFrameInfo(StreamsDataFrame* frame);

// ---- rendering into a picture ----
// Pixel formats a timecode can be burnt into: 1, 2, 3, 4, 7, 8, 9 and 24.
bool CanRenderFormat(ZUK_PixelFormat format);
// Pixels per cadence step: 6 for 10-bit YCbCr (1, 9) and 16-bit RGB (24), else 2.
int RenderPixelCadence(ZUK_PixelFormat format);
// Burns the text of `timecode` (a frame count in `timeBase`) into the picture
// at row 0.82 x height, column 0.4 x width rounded down to the cadence. Only
// a picture whose geometry is a card raster, whose row bytes are the raster's
// and whose `capacity` holds the whole raster is drawn into; nothing outside
// [pixels, pixels + capacity) is ever written. 0 when drawn, 16 otherwise.
int RenderTimecode(uint8_t* pixels, size_t capacity, int width, int height, int rowBytes, uint32_t fourcc,
                   int64_t timecode, bool dropFrame, const ZUKTimeBase& timeBase);
// The same with the picture record of a frame (keys 15, 2, 3, 6, 5, 11, 14, 8).
int RenderTC(StreamsDataFrame* frame);

// ---- frames ----
// Writes the picture bytes of a frame to `path` (created or emptied). False
// without picture or when the file cannot be written.
bool DumpFrameImage(StreamsDataFrame* frame, const QString& path);
// Gap between a frame number and the previous one.
struct DroppedFrames {
    int64_t last = -1;
    int64_t dropped = 0;  // frames missing in all gaps seen
    int64_t gaps = 0;
};
// Records the gap before `frameNumber` (numbers going back count as no gap)
// and answers the frames missing just before it; the line "<who> dropped
// <n> (<previous> <current>)" is reported while the group is active.
int64_t CheckForDroppedFrames(const char* who, DroppedFrames& state, int64_t frameNumber);
void SwapFrames(AcrFrame*& a, AcrFrame*& b);
// Exchanges what two frame objects carry (slot and frame number).
void SwapContents(AcrFrame& a, AcrFrame& b);

// ---- audio ----
// One sine tone per channel into interleaved 32-bit samples at `sampleRate`:
// 880 Hz on the first channel, each next one 1.154782 times the previous,
// amplitudes (of 2^31) from kToneLevels. At most 16 channels get a tone, the
// others stay. `phase` carries the sample position across calls.
constexpr int kToneChannels = 16;
extern const double kToneLevels[kToneChannels];
constexpr double kToneFirstHz = 880.0;
constexpr double kToneStep = 1.154782;
void AddTone(int32_t* samples, int frames, int channels, int sampleRate, unsigned int& phase);

// The rate converter run on a known signal: `blocks` blocks of `blockFrames`
// sample frames of a 16-channel tone set (220 Hz first, rising as AddTone's)
// at `sourceRate` go through the engine's converter into a 2-channel ring at
// 48 kHz. With a directory the input is written to
// "<dir>/audio_generated_44k.wav" and the output to
// "<dir>/audio_converted_48k.wav".
struct RateTest {
    int64_t inputFrames = 0;
    int64_t outputFrames = 0;
    double firstHz = 0;   // measured on the first output channel
    double secondHz = 0;  // and on the second
    int32_t peak = 0;     // largest output sample magnitude (first channel)
    bool filesWritten = false;
};
RateTest TestRateConverter(int sourceRate, int blocks = 240, int blockFrames = 2000, const QString& directory = QString(),
                           int converterType = 2);

// ---- timing log ----
// Average of a duration over `every` samples, reported through the timing
// logger (tag, group) with a text and started again.
class TransferAverage {
public:
    TransferAverage(const char* tag, int group, int every) : mTag(tag), mGroup(group), mEvery(every) {}
    // Adds one duration (µs); true when this one completed a period and the
    // average was reported.
    bool add(int64_t us, const char* text);
    void reset()
    {
        mSum = 0;
        mCount = 0;
    }
    int64_t sum() const { return mSum; }
    int32_t count() const { return mCount; }

private:
    const char* mTag;
    int mGroup;
    int mEvery;
    int64_t mSum = 0;
    int32_t mCount = 0;
};

}  // namespace EngineDiag
