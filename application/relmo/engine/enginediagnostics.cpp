/*
 * Turns the state of the video engines into single lines of debug text, and holds helpers that
 * change or measure data: burning a timecode into a picture, dumping a picture, counting frame
 * gaps, making tones and running the rate converter on a known signal. The printers test Active()
 * first, build their text in a fixed stack buffer that snprintf cuts when it is full, and hand it
 * to Line(). Functions that take a StreamsDataFrame reach its picture record through PictureOf().
 * The working helpers do their work whether or not the log group is active; only their log line
 * depends on it. Gap records and tone phases belong to the caller, who passes them in again with
 * each call.
 */
#include "enginediagnostics.h"

#include <QFile>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engineaudioring.h"
#include "enginedatavideoimage.h"
#include "fourcc.h"
#include "kdr7caption608types.h"
#include "kdr7captionrenderer.h"
#include "kdr7formatdescriptor.h"
#include "kdr7publicinterface.h"
#include "kdr7sdkutils.h"
#include "kdr7utils.h"
#include "streamsdataframe.h"
#include "system/zuktimecode.h"
#include "system/zukwavwriter.h"
#include "videoformatkdr7.h"

namespace {

// Longest bar ShowBufferLevels draws. Only the bar is capped: a length of 40 prints as 40 followed
// by 31 asterisks.
constexpr int kBarMax = 31;
constexpr const char kStars[] = "*******************************";  // kBarMax

// One line of a queue: "<name>-> n: " and what follows, cut to the buffer.
template <size_t N>
int QueueLead(char (&text)[N], const char* name, int length)
{
    // A negative length prints as 0, and the width of 2 keeps the bars aligned up to 99 entries.
    const int n = std::snprintf(text, N, "%s->%2zu: ", name ? name : "", size_t(length < 0 ? 0 : length));
    // snprintf answers the length the uncut text would have had. Capping it at N - 1 keeps the
    // result a valid offset, so callers can append at text + result with at least one byte left
    // for the terminator.
    return n < 0 ? 0 : std::min(n, int(N) - 1);
}

// Null for a null frame and also when the record found is no EngineDataVideoImage, since the cast
// then fails. Callers have to test the result.
EngineDataVideoImage* PictureOf(StreamsDataFrame* frame)
{
    if (!frame)
        return nullptr;
    return dynamic_cast<EngineDataVideoImage*>(frame->QueryDataByType(kEngineDataVideoImageId, 0));
}

// Looks at the low byte only, so callers shift the wanted character down first. A zero byte
// becomes a dot; printed as it is, it would end the text early.
char Printable(uint32_t c)
{
    c &= 0xFF;
    return c >= 32 && c < 127 ? char(c) : '.';
}

// Positive-going zero crossings per second of one channel of interleaved
// samples, from `skip` on.
double MeasureHz(const std::vector<int32_t>& samples, int channels, int channel, int64_t skip, int rate)
{
    const int64_t frames = int64_t(samples.size()) / channels;
    // Less than a tenth of a second after `skip` is too short to measure and answers 0; at 48000
    // Hz that is fewer than 4800 frames.
    if (frames - skip < rate / 10)
        return 0;
    // The first crossing only sets the start, so `crossings` counts the whole periods between
    // `first` and `last`.
    int64_t first = -1, last = -1, crossings = 0;
    // Starts one past `skip` because each step compares a sample with the one before it.
    for (int64_t f = skip + 1; f < frames; ++f) {
        const int32_t a = samples[size_t((f - 1) * channels + channel)];
        const int32_t b = samples[size_t(f * channels + channel)];
        if (a < 0 && b >= 0) {
            if (first < 0)
                first = f;
            else
                ++crossings;
            last = f;
        }
    }
    if (crossings == 0 || last <= first)
        return 0;
    // Crossings at frames 100, 200 and 300 make 2 periods in 200 frames, which at 48000 Hz is 2 *
    // 48000 / 200 = 480 Hz.
    return double(crossings) * rate / double(last - first);
}

}  // namespace

namespace EngineDiag {

// Shared by AddTone and TestRateConverter, so the test's 16 input channels depend on this table
// having an entry for each.
const double kToneLevels[kToneChannels] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8,
                                           0.85, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2};

bool Active()
{
    return ZUKDebug::IsActive(kEngineDiagGroup);
}

void Line(const char* text)
{
    // The text goes through "%s" so that a percent sign in a name or path is not read as a format.
    // The file and line reported are those of this call, not of the printer that built the text.
    ZUKDebug::Report(kEngineDiagGroup, ZUK_DebugSeverity_Debug, __FILE__, __LINE__, "%s", text ? text : "");
}

// ------------------------------------------------------------------ queues

void Heading(const char* heading)
{
    if (!Active())
        return;
    char text[160];
    std::snprintf(text, sizeof text, "--------------------- %s", heading ? heading : "");
    Line(text);
}

void ShowBufferLevels(const char* name, AcrFrameQueue& queue)
{
    if (!Active())
        return;
    // Read once, so that the number and the bar agree even if the queue changes meanwhile.
    const int length = queue.size();
    char text[128];
    const int lead = QueueLead(text, name, length);
    // The precision cuts the star string to the wanted length. A negative precision would count as
    // none given and print the full bar, hence the lower limit of 0.
    std::snprintf(text + lead, sizeof text - size_t(lead), "%.*s", std::min(std::max(length, 0), kBarMax), kStars);
    Line(text);
}

void DumpQueue(const char* name, AcrFrameQueue& queue)
{
    if (!Active())
        return;
    // Numbers as they stand under the queue's lock, printed outside it.
    int64_t numbers[AcrFrameQueue::kCapacity];
    int count = 0;
    queue.visit([&](const AcrFrame* f) {
        // The bound keeps the copy inside the array, and an entry without a frame shows as -1.
        if (count < AcrFrameQueue::kCapacity)
            numbers[count++] = f ? f->frameNumber : -1;
    });
    // A number takes at most 21 characters: a space, a sign and 19 digits. The other 80 are for
    // the name and count.
    char text[AcrFrameQueue::kCapacity * 21 + 80];
    int at = QueueLead(text, name, count);
    // `at` grows by the uncut length of each number, so it can pass the end of the buffer after a
    // cut; the test then stops the loop before the next write.
    for (int i = 0; i < count && at < int(sizeof text) - 1; ++i) {
        const int n = std::snprintf(text + at, sizeof text - size_t(at), i ? " %" PRId64 : "%" PRId64, numbers[i]);
        if (n < 0)
            break;
        at += n;
    }
    Line(text);
}

// ------------------------------------------------- NDI frames and converter

void PrintVideoFrameData(const char* who, const NDIlib_video_frame_v2_t& v)
{
    if (!Active())
        return;
    // NDI codes hold the first character in the lowest byte, so the shifts run upward from 0, the
    // reverse of PrintImageInfo.
    const uint32_t cc = uint32_t(v.FourCC);
    char text[320];
    std::snprintf(text, sizeof text,
                  "%s video-> xres=%d yres=%d fourcc=%c%c%c%c rate=%d/%d aspect=%.4f type=%d tc=%" PRId64
                  " stride=%d ts=%" PRId64 " data=%s meta=%s",
                  who ? who : "", v.xres, v.yres, Printable(cc), Printable(cc >> 8), Printable(cc >> 16),
                  Printable(cc >> 24), v.frame_rate_N, v.frame_rate_D, double(v.picture_aspect_ratio),
                  int(v.frame_format_type), v.timecode, v.line_stride_in_bytes, v.timestamp, v.p_data ? "yes" : "no",
                  v.p_metadata ? "yes" : "no");
    Line(text);
}

void PrintAudioFrameData(const char* who, const NDIlib_audio_frame_v2_t& a)
{
    if (!Active())
        return;
    char text[256];
    std::snprintf(text, sizeof text,
                  "%s audio-> rate=%d channels=%d samples=%d stride=%d tc=%" PRId64 " ts=%" PRId64 " data=%s",
                  who ? who : "", a.sample_rate, a.no_channels, a.no_samples, a.channel_stride_in_bytes, a.timecode,
                  a.timestamp, a.p_data ? "yes" : "no");
    Line(text);
}

void PrintAudioFrame32sData(const char* who, const NDIlib_audio_frame_interleaved_32s_t& a)
{
    if (!Active())
        return;
    char text[256];
    std::snprintf(text, sizeof text, "%s audio32s-> rate=%d channels=%d samples=%d ref=%d tc=%" PRId64 " data=%s",
                  who ? who : "", a.sample_rate, a.no_channels, a.no_samples, a.reference_level, a.timecode,
                  a.p_data ? "yes" : "no");
    Line(text);
}

void PrintSRCData(const char* who, const EngineAudioResampler& r)
{
    if (!Active())
        return;
    char text[256];
    std::snprintf(text, sizeof text, "%s src-> type=%d converter=%s channels=%d ratio=%.6f in=%ld out=%ld error=%d",
                  who ? who : "", r.converterType(), r.hasConverter() ? "yes" : "no", r.converterChannels(),
                  r.lastRatio(), r.lastInputFrames(), r.lastOutputFrames(), r.lastError());
    Line(text);
}

void PrintImageInfo(StreamsData* image)
{
    // A null image is accepted because PrintFrameInfo passes on whatever PictureOf finds, which
    // may be nothing.
    if (!Active() || !image)
        return;
    // Streams codes hold the first character in the top byte.
    const uint32_t cc = uint32_t(image->QueryInt64(EngineDataVideoImage::kFourcc));
    char text[128];
    std::snprintf(text, sizeof text, "Info-> fn=%d x=%d, y=%d fmt=%c%c%c%c",
                  int(image->QueryInt64(EngineDataVideoImage::kFrameCount)),
                  int(image->QueryInt64(EngineDataVideoImage::kWidth)),
                  int(image->QueryInt64(EngineDataVideoImage::kHeight)), Printable(cc >> 24), Printable(cc >> 16),
                  Printable(cc >> 8), Printable(cc));
    Line(text);
}

void PrintFrameInfo(StreamsDataFrame* frame)
{
    if (!Active())
        return;
    PrintImageInfo(PictureOf(frame));
}

// ------------------------------------------------------ rendering

bool CanRenderFormat(ZUK_PixelFormat f)
{
    // A format not listed here makes RenderTimecode return before it touches the picture.
    switch (f) {
        case ZUK_PixelFormat_10BitYCbCr:
        case ZUK_PixelFormat_8BitYCbCr:
        case ZUK_PixelFormat_8BitARGB:
        case ZUK_PixelFormat_8BitRGBA:
        case ZUK_PixelFormat_8BitRGBAOpenGL:
        case ZUK_PixelFormat_10BitRGBDPX:
        case ZUK_PixelFormat_10BitYCbCrDPX:
        case ZUK_PixelFormat_16BitRGB:
            return true;
        default:
            return false;
    }
}

int RenderPixelCadence(ZUK_PixelFormat f)
{
    return f == ZUK_PixelFormat_10BitYCbCr || f == ZUK_PixelFormat_10BitYCbCrDPX || f == ZUK_PixelFormat_16BitRGB
               ? 6
               : 2;
}

int RenderTimecode(uint8_t* pixels, size_t capacity, int width, int height, int rowBytes, uint32_t fourcc,
                   int64_t timecode, bool dropFrame, const ZUKTimeBase& timeBase)
{
    constexpr int kNotDrawn = 16;
    // Every refusal comes before the first write, so a result from one of these tests leaves the
    // picture as it was.
    if (!pixels || width <= 0 || height <= 0 || rowBytes <= 0 || timecode < 0)
        return kNotDrawn;
    const ZUK_PixelFormat format = StreamsFourcc(fourcc).QueryZukPixelFormat();
    if (!CanRenderFormat(format))
        return kNotDrawn;
    const KDR7FrameBufferFormat fbf = ZUKPixelFormatKdr7::QueryKdr7(format);
    // A size that matches no card raster comes back as KDR7_FG_INVALID and is refused below.
    const KDR7FrameGeometry geometry = GetGeometryFromFrameDimensions(KDR7FrameDimensions(uint32_t(width),
                                                                                         uint32_t(height)));
    if (geometry == KDR7_FG_INVALID)
        return kNotDrawn;
    const KDR7FormatDescriptor fd(GetStandardFromGeometry(geometry), fbf, GetVANCModeForGeometry(geometry));
    // The renderer draws into the raster the descriptor describes: the
    // picture must be exactly that raster and hold all of it.
    if (!fd.IsValid() || fd.IsPlanar() || fd.GetRasterWidth() != uint32_t(width) ||
        fd.GetRasterHeight() != uint32_t(height) || fd.GetBytesPerRow(0) != uint32_t(rowBytes) ||
        uint64_t(fd.GetTotalBytes()) > uint64_t(capacity))
        return kNotDrawn;
    ZUKTimeCode tc;
    tc.Set(uint32_t(timecode));
    std::string text;
    tc.QueryString(text, timeBase, dropFrame);
    const int cadence = RenderPixelCadence(format);
    // Rounded down so that the text starts on a whole cadence step: a width of 1280 gives column
    // 512, which becomes 510 at a cadence of 6 and stays 512 at 2.
    const uint16_t x = uint16_t((int(0.4 * width) / cadence) * cadence);
    // The row is only truncated, not rounded to a step: a height of 1080 gives 885.6 and so row
    // 885.
    const uint16_t y = uint16_t(0.82 * height);
    // Sized by the raster and not by `capacity`, which the test above showed to be at least as
    // large.
    KDR7Buffer buffer(pixels, fd.GetTotalBytes());
    return CKDR7CaptionRenderer::BurnStringAtXY(text, KDR7Line21Attributes(), buffer, fd, x, y) ? 0 : kNotDrawn;
}

int RenderTC(StreamsDataFrame* frame)
{
    EngineDataVideoImage* image = PictureOf(frame);
    if (!image)
        return 16;
    EngineBuffer& b = image->Buffer();
    ZUKTimeBase tb;
    image->QueryType(EngineDataVideoImage::kTimeBase, tb);
    // A record without a buffer passes a null pointer and a capacity of 0, which RenderTimecode
    // answers with 16.
    return RenderTimecode(static_cast<uint8_t*>(b.GetBuffer()), b.GetBuffer() ? b.GetSize() : 0,
                          int(image->QueryInt64(EngineDataVideoImage::kWidth)),
                          int(image->QueryInt64(EngineDataVideoImage::kHeight)),
                          int(image->QueryInt64(EngineDataVideoImage::kRowBytes)),
                          uint32_t(image->QueryInt64(EngineDataVideoImage::kFourcc)),
                          int64_t(image->QueryInt64(EngineDataVideoImage::kTimecode)),
                          image->QueryInt64(EngineDataVideoImage::kDropFrame) != 0, tb);
}

// ---------------------------------------------------------------- frames

bool DumpFrameImage(StreamsDataFrame* frame, const QString& path)
{
    EngineDataVideoImage* image = PictureOf(frame);
    if (!image || !image->Buffer().GetBuffer() || path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const qint64 size = qint64(image->Buffer().GetSize());
    // A short write counts as failure, but the file stays on disk with what was written.
    const bool ok = file.write(static_cast<const char*>(image->Buffer().GetBuffer()), size) == size;
    file.close();
    if (Active()) {
        // Only the logged line is cut for a long path; the file itself is opened with the full
        // one.
        char text[600];
        std::snprintf(text, sizeof text, "DumpFrameImage %lld bytes to %s%s", static_cast<long long>(size),
                      path.toLocal8Bit().constData(), ok ? "" : " failed");
        Line(text);
    }
    return ok;
}

int64_t CheckForDroppedFrames(const char* who, DroppedFrames& state, int64_t frameNumber)
{
    int64_t missing = 0;
    // `last` starts at -1, so the first number never counts as a gap, whatever it is. With last =
    // 10 and a new number 14 the result is 14 - 10 - 1 = 3, for frames 11, 12 and 13.
    if (state.last >= 0 && frameNumber > state.last + 1)
        missing = frameNumber - state.last - 1;
    if (missing) {
        state.dropped += missing;
        ++state.gaps;
        if (Active()) {
            char text[160];
            std::snprintf(text, sizeof text, "%s dropped %" PRId64 " (%" PRId64 " %" PRId64 ")", who ? who : "",
                          missing, state.last, frameNumber);
            Line(text);
        }
    }
    // Follows the number even when it goes back, so counting resumes from there: after 14 and then
    // 5, a 6 is no gap and a 7 would be one frame missing.
    state.last = frameNumber;
    return missing;
}

// Exchanges only the two pointers; the frame objects keep their slot and number.
void SwapFrames(AcrFrame*& a, AcrFrame*& b)
{
    std::swap(a, b);
}

// The objects stay where they are, so anyone holding a pointer to `a` sees the slot and number of
// `b` afterwards. Use SwapFrames where the holders should change instead.
void SwapContents(AcrFrame& a, AcrFrame& b)
{
    std::swap(a.slot, b.slot);
    std::swap(a.frameNumber, b.frameNumber);
}

// ----------------------------------------------------------------- audio

void AddTone(int32_t* samples, int frames, int channels, int sampleRate, unsigned int& phase)
{
    // Invalid arguments leave `phase` untouched as well, so the tone goes on from the same
    // position with the next valid call.
    if (!samples || frames <= 0 || channels <= 0 || sampleRate <= 0)
        return;
    double hz[kToneChannels];
    hz[0] = kToneFirstHz;
    // Each tone builds on the one before: 880 Hz, then about 1016.2 Hz, up to about 7620 Hz on the
    // sixteenth channel.
    for (int i = 1; i < kToneChannels; ++i)
        hz[i] = hz[i - 1] * kToneStep;
    AddAudioTone(reinterpret_cast<unsigned int*>(samples), phase, unsigned(frames), double(sampleRate), kToneLevels,
                 hz, 32, false, unsigned(channels));
}

RateTest TestRateConverter(int sourceRate, int blocks, int blockFrames, const QString& directory, int converterType)
{
    RateTest out;
    constexpr int kIn = 16;
    constexpr int kOut = 2;
    if (sourceRate <= 0 || blocks <= 0 || blockFrames <= 0)
        return out;
    // The same steps as AddTone from a lower start: the first two tones are 220 Hz and about
    // 254.05 Hz, the values to compare firstHz and secondHz with.
    double hz[kIn];
    hz[0] = 220.0;
    for (int i = 1; i < kIn; ++i)
        hz[i] = hz[i - 1] * kToneStep;

    std::unique_ptr<ZUKWavWriter> generated, converted;
    if (!directory.isEmpty()) {
        const ZUKWavWriterVideoFormat video = {30000, 1001};
        generated.reset(new ZUKWavWriter((directory + "/audio_generated_44k.wav").toStdString(),
                                         {kIn, sourceRate, 32}, video));
        converted.reset(new ZUKWavWriter((directory + "/audio_converted_48k.wav").toStdString(),
                                         {kOut, EngineAudioRing::kSampleRate, 32}, video));
        // Both files have to open before anything is written to either. The conversion itself runs
        // and is measured even if they do not.
        out.filesWritten = generated->open() && converted->open();
    }

    EngineAudioRing ring;
    ring.setChannels(kOut);
    EngineAudioResampler resampler(converterType);
    std::vector<int32_t> ints(size_t(blockFrames) * kIn);
    std::vector<float> floats(ints.size());
    std::vector<int32_t> output;
    std::vector<int32_t> taken;
    // Carried from block to block so that the sines run on without a jump; a jump at each block
    // edge would disturb the crossings MeasureHz counts.
    unsigned int phase = 0;
    int64_t timestamp = 1;  // 0 marks an empty alignment entry
    for (int b = 0; b < blocks; ++b) {
        AddAudioTone(reinterpret_cast<unsigned int*>(ints.data()), phase, unsigned(blockFrames), double(sourceRate),
                     kToneLevels, hz, 32, false, kIn);
        // Brings 32-bit full scale to 1.0. The division is done in double, which holds each 32-bit
        // value exactly, and rounding to float comes last.
        for (size_t i = 0; i < ints.size(); ++i)
            floats[i] = float(double(ints[i]) / 2147483648.0);
        if (generated && out.filesWritten)
            generated->write(reinterpret_cast<const char*>(ints.data()), uint32_t(ints.size() * sizeof(int32_t)));
        // A negative result ends the run. The failed block is not added to inputFrames, and the
        // output collected so far is still measured.
        if (resampler.processInterleaved(floats.data(), blockFrames, kIn, sourceRate, timestamp, 1.0f, false, ring) <
            0)
            break;
        out.inputFrames += blockFrames;
        // Advances in units of 100 ns: 2000 frames at 44100 Hz add 453514, the fraction being
        // dropped for each block.
        timestamp += int64_t(double(blockFrames) * 10000000.0 / sourceRate);
        // The ring is emptied after each block, so its size does not limit the length of the test.
        // Nothing ready is no error; the next block is simply fed.
        const int64_t ready = ring.available();
        if (ready > 0) {
            taken.resize(size_t(ready) * kOut);
            ring.read(taken.data(), int(ready));
            output.insert(output.end(), taken.begin(), taken.end());
            if (converted && out.filesWritten)
                converted->write(reinterpret_cast<const char*>(taken.data()),
                                 uint32_t(taken.size() * sizeof(int32_t)));
        }
    }
    if (generated)
        generated->close();
    if (converted)
        converted->close();
    out.outputFrames = int64_t(output.size()) / kOut;
    // Past the converter's start-up before measuring.
    const int64_t skip = std::min<int64_t>(out.outputFrames / 10, EngineAudioRing::kSampleRate / 10);
    out.firstHz = MeasureHz(output, kOut, 0, skip, EngineAudioRing::kSampleRate);
    out.secondHz = MeasureHz(output, kOut, 1, skip, EngineAudioRing::kSampleRate);
    // The magnitude of INT32_MIN does not fit an int32_t, so the sample is raised to -INT32_MAX
    // before std::abs.
    for (int64_t f = skip; f < out.outputFrames; ++f)
        out.peak = std::max<int32_t>(out.peak, std::abs(std::max(output[size_t(f * kOut)], -INT32_MAX)));
    if (Active()) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "TestRateConverter %d Hz: in=%" PRId64 " out=%" PRId64 " first=%.2f Hz second=%.2f Hz peak=%d",
                      sourceRate, out.inputFrames, out.outputFrames, out.firstHz, out.secondHz, int(out.peak));
        Line(text);
    }
    return out;
}

// ------------------------------------------------------------ timing log

bool TransferAverage::add(int64_t us, const char* text)
{
    mSum += us;
    // With `every` = 100, the first 99 calls return here and the 100th goes on. The count is at
    // least 1 below, so the division holds even when `every` is 0.
    if (++mCount < mEvery)
        return false;
    // An inactive group skips only the report: the period still ends, the sums start again and the
    // answer is true. The average is a whole number, so 250 over 3 samples prints as 83.
    if (ZUKDebug::IsActive(mGroup))
        ZUKDebug::Report(mGroup, ZUK_DebugSeverity_Debug, __FILE__, __LINE__, "%s-%s = %lld", mTag,
                         text ? text : "", static_cast<long long>(mSum / mCount));
    reset();
    return true;
}

}  // namespace EngineDiag
