// The engines' diagnostics: the texts of the printers for known queues,
// frames and converter state (and none while their group is off), timecode
// rendering into a picture fenced by guard bytes, the test tones, the rate
// converter check and the timing-log averages.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engineaudioring.h"
#include "enginedatavideoimage.h"
#include "enginediagnostics.h"
#include "enginenditosdi.h"
#include "enginesditondi.h"
#include "fourcc.h"
#include "streamsdataframe.h"
#include "system/zukdebugcapture.h"

namespace {

// Ends each text with a newline, so one string comparison checks the wording, the order and the
// number of texts together. A capture that holds nothing for the group gives an empty string.
std::string Joined(const ZUKDebugCapture& capture)
{
    std::string all;
    for (const std::string& t : capture.Texts(kEngineDiagGroup))
        all += t + "\n";
    return all;
}

// Frames numbered `first`.. pushed onto a queue.
struct Frames {
    // Numbers run upwards from `first`: a count of 3 starting at 7 gives frames 7, 8 and 9.
    explicit Frames(int count, int64_t first = 0) : frames(size_t(count))
    {
        for (int i = 0; i < count; ++i)
            frames[size_t(i)].frameNumber = first + i;
    }
    // The queue gets addresses into this object's own vector, so the object must still exist
    // whenever the queue is read, and the vector must not grow after this call.
    void into(AcrFrameQueue& q)
    {
        for (AcrFrame& f : frames)
            q.pushBack(&f);
    }
    std::vector<AcrFrame> frames;
};

// Sets up engines, queues, frames and a converter with known contents, then runs a table of
// printer calls twice: first under an active capture, comparing the exact text, then with the
// group off, where the same calls must write nothing.
TEST(EngineDiagnostics, PrinterTexts)
{
    EngineNDIToSDI ns(0, 0);
    EngineSDIToNDI sn(0, 0);
    AcrFrameQueue three, forty, empty;
    Frames a(3, 7), b(40);
    a.into(three);
    b.into(forty);
        // The names are written straight into the channels because neither engine is opened here.
        // They are the labels that the expected texts begin with.
        std::snprintf(ns.Channel(0).name, sizeof ns.Channel(0).name, "D0B0C0");
    std::snprintf(sn.Channel(1).name, sizeof sn.Channel(1).name, "D0B0C1");
    Frames ready(2, 10), received(1, 20), sent(4, 30);
    ready.into(ns.Channel(0).ready);
    received.into(ns.Channel(0).received);
    sent.into(ns.Channel(0).sent);
    // Only the ready and transferred queues of this channel are filled. The sent queue stays
    // empty, so its expected line is "snd--> 0: " with nothing after the blank.
    Frames sready(1, 5), stransferred(2, 6);
    sready.into(sn.Channel(1).ready);
    stransferred.into(sn.Channel(1).transferred);

    StreamsDataFrame frame;
    // InitFrame supplies the picture record that the next lines look up and fill. The check for
    // null stops the test before the record is used.
    ns.InitFrame(&frame);
    auto* image = dynamic_cast<EngineDataVideoImage*>(frame.QueryDataByType(kEngineDataVideoImageId, 0));
    ASSERT_NE(image, nullptr);
    image->SetType(EngineDataVideoImage::kFrameCount, 5L);
    image->SetType(EngineDataVideoImage::kWidth, 1920L);
    image->SetType(EngineDataVideoImage::kHeight, 1080L);
    image->SetType(EngineDataVideoImage::kFourcc, long(StreamsFourccCode("2vuy")));

    NDIlib_video_frame_v2_t video;
    video.xres = 1280;
    video.yres = 720;
    video.FourCC = NDIlib_FourCC_video_type_UYVY;
    video.frame_rate_N = 60000;
    video.frame_rate_D = 1001;
    // The aspect ratio, 1.77777..., is expected with four decimals as 1.7778. The frame type and
    // the data pointers are left at their defaults, which the expected text shows as type=1,
    // data=no and meta=no.
    video.picture_aspect_ratio = 16.0f / 9.0f;
    video.timecode = 12345;
    video.line_stride_in_bytes = 2560;
    video.timestamp = 777;
    NDIlib_audio_frame_v2_t audio;
    audio.sample_rate = 44100;
    audio.no_channels = 2;
    audio.no_samples = 1470;
    audio.channel_stride_in_bytes = 5880;
    audio.timecode = 99;
    audio.timestamp = 100;
    NDIlib_audio_frame_interleaved_32s_t ints;
    ints.sample_rate = 48000;
    ints.no_channels = 16;
    ints.no_samples = 1601;
    ints.reference_level = 20;
    ints.timecode = 5;

    // The converter must have processed a block before its row is printed, because the expected
    // figures describe work already done. From 44,100 to 48,000 the ratio is 48000 / 44100 =
    // 1.088435.
    EngineAudioResampler resampler(2);
    EngineAudioRing ring;
    std::vector<float> tone(4410 * 2, 0.25f);
    ASSERT_GT(resampler.processInterleaved(tone.data(), 4410, 2, 44100, 1, 1.0f, false, ring), 0);

    // One printer call and the texts it must produce, in order. An empty list means that the call
    // must write nothing.
    struct Row {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> expected;
    };
    // The lambdas refer to the locals above and run only in the loops below, so the engines,
    // queues and frames must keep their contents until both passes are over. The number is padded
    // to two places, and a queue of 40 still shows 40 although its bar stops at 31 stars.
    const std::vector<Row> rows = {
        {"level bar", [&] { EngineDiag::ShowBufferLevels("rdy-", three); }, {"rdy--> 3: ***"}},
        {"level bar capped at 31", [&] { EngineDiag::ShowBufferLevels("rec-", forty); },
         {"rec-->40: " + std::string(31, '*')}},
        {"empty queue", [&] { EngineDiag::ShowBufferLevels("dma-", empty); }, {"dma--> 0: "}},
        {"queue numbers", [&] { EngineDiag::DumpQueue("snd-", three); }, {"snd--> 3: 7 8 9"}},
        {"NDI to SDI levels", [&] { ns.ShowAllLevels(0); },
         {"--------------------- D0B0C0", "rdy--> 2: **", "rec--> 1: *", "dma--> 4: ****"}},
        {"NDI to SDI buffers", [&] { ns.ShowAllBuffers(0); },
         {"--------------------- D0B0C0", "rdy--> 2: 10 11", "rec--> 1: 20", "dma--> 4: 30 31 32 33"}},
        {"SDI to NDI levels", [&] { sn.ShowAllLevels(1); },
         {"--------------------- D0B0C1", "rdy--> 1: *", "dma--> 2: **", "snd--> 0: "}},
        {"SDI to NDI buffers", [&] { sn.ShowAllBuffers(1); },
         {"--------------------- D0B0C1", "rdy--> 1: 5", "dma--> 2: 6 7", "snd--> 0: "}},
        {"picture info", [&] { ns.PrintFrameInfo(frame); }, {"Info-> fn=5 x=1920, y=1080 fmt=2vuy"}},
        {"image info", [&] { ns.PrintImageInfo(image); }, {"Info-> fn=5 x=1920, y=1080 fmt=2vuy"}},
        {"NDI video", [&] { ns.PrintVideoFrameData(0, video); },
         {"D0B0C0 video-> xres=1280 yres=720 fourcc=UYVY rate=60000/1001 aspect=1.7778 type=1 tc=12345 "
          "stride=2560 ts=777 data=no meta=no"}},
        {"NDI audio", [&] { ns.PrintAudioFrameData(0, audio); },
         {"D0B0C0 audio-> rate=44100 channels=2 samples=1470 stride=5880 tc=99 ts=100 data=no"}},
        {"NDI 32-bit audio", [&] { ns.PrintAudioFrame32sData(0, ints); },
         {"D0B0C0 audio32s-> rate=48000 channels=16 samples=1601 ref=20 tc=5 data=no"}},
        {"SDI to NDI audio", [&] { sn.PrintAudioFrameData(1, ints); },
         {"D0B0C1 audio32s-> rate=48000 channels=16 samples=1601 ref=20 tc=5 data=no"}},
        {"converter", [&] { EngineDiag::PrintSRCData("D0B0C0", resampler); },
         {"D0B0C0 src-> type=2 converter=yes channels=2 ratio=1.088435 in=410 out=447 error=0"}},
        {"no converter before the first block", [&] { ns.PrintSRCData(0); }, {}},
        {"dropped frames", [&] {
             // The first number only sets the starting point. From 41 to 43 one frame is missing,
             // 43 to 44 has no gap, and 44 to 50 lacks five (45 to 49), so two texts are expected
             // from four calls.
             ns.CheckForDroppedFrames(0, 41);
             ns.CheckForDroppedFrames(0, 43);
             ns.CheckForDroppedFrames(0, 44);
             ns.CheckForDroppedFrames(0, 50);
         },
         {"D0B0C0 dropped 1 (41 43)", "D0B0C0 dropped 5 (44 50)"}},
    };
    for (const Row& r : rows) {
        // A new capture for every row keeps the texts of earlier rows out of the comparison.
        ZUKDebugCapture capture;
        r.act();
        std::string expected;
        for (const std::string& e : r.expected)
            expected += e + "\n";
        EXPECT_EQ(Joined(capture), expected) << r.what;
    }
    // The total is 1 + 5 = 6. It is checked before the second pass, which feeds the same frame
    // numbers to the same channel again.
    EXPECT_EQ(ns.DroppedFrameCount(0), 6);

    // With the group off nothing is written (and nothing is built).
    ZUKDebugCapture quiet(false);
    ASSERT_FALSE(EngineDiag::Active());
    for (const Row& r : rows)
        r.act();
    // A single count after the whole pass is enough, as a text from any row would make it nonzero.
    EXPECT_EQ(quiet.Count(kEngineDiagGroup), 0u);
}

// Covers two kinds of swap, then writing a picture's bytes to a file.
TEST(EngineDiagnostics, FramesSwapAndDump)
{
    AcrFrame a, b;
    EngineDataFrame sa, sb;
    a.slot = &sa;
    a.frameNumber = 1;
    b.slot = &sb;
    b.frameNumber = 2;
    AcrFrame* pa = &a;
    AcrFrame* pb = &b;
    // This exchanges only the two pointers. If it also moved the contents, the SwapContents call
    // below would move them back and the slot checks would fail.
    EngineNDIToSDI::SwapFrames(pa, pb);
    EXPECT_EQ(pa, &b);
    EXPECT_EQ(pb, &a);
    // Here the frames stay where they are and trade their slot and number, so anything that points
    // at `a` now finds frame 2.
    EngineNDIToSDI::SwapContents(a, b);
    EXPECT_EQ(a.slot, &sb);
    EXPECT_EQ(a.frameNumber, 2);
    EXPECT_EQ(b.slot, &sa);
    EXPECT_EQ(b.frameNumber, 1);

    EngineSDIToNDI sn(0, 0);
    StreamsDataFrame frame;
    sn.InitFrame(&frame);
    QTemporaryDir dir;
    const QString path = dir.filePath("frame.raw");
    auto* image = dynamic_cast<EngineDataVideoImage*>(frame.QueryDataByType(kEngineDataVideoImageId, 0));
    // The record's size decides how much is dumped: the file must hold exactly these 64 bytes.
    ASSERT_EQ(image->SetType(EngineDataVideoImage::kSize, 64L), 0);
    // The values run from 0 to 189 in steps of 3 without wrapping, so no two bytes are alike and a
    // shifted or repeated part would show in the comparison.
    for (int i = 0; i < 64; ++i)
        static_cast<uint8_t*>(image->Buffer().GetBuffer())[i] = uint8_t(i * 3);
    ASSERT_TRUE(sn.DumpFrameImage(frame, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.size(), 64);
    EXPECT_EQ(0, std::memcmp(bytes.constData(), image->Buffer().GetBuffer(), 64));
    // The parent directory does not exist, so the file cannot be created and the dump must report
    // false.
    EXPECT_FALSE(sn.DumpFrameImage(frame, dir.filePath("missing/dir/frame.raw")));
}

// A picture in a card raster with guard bytes on both sides: the timecode is
// drawn inside it (bytes change in the text's band) and never beyond it.
TEST(EngineDiagnostics, RenderTimecodeStaysInsideThePicture)
{
    constexpr size_t kGuard = 4096;
    constexpr uint8_t kFence = 0xA5;
    struct Row {
        const char* what;
        ZUK_PixelFormat format;
        int width, height;
        int rowBytesDelta;   // added to the raster's row bytes
        long capacityDelta;  // added to the raster's byte count
        int expected;
    };
    // Rows expecting 0 are drawn and rows expecting 16 are refused. The wrong row length comes
    // with 16 x 486 more bytes, so the buffer is large enough and only the row length can be the
    // reason for refusal.
    const Row rows[] = {
        {"8-bit YCbCr 525", ZUK_PixelFormat_8BitYCbCr, 720, 486, 0, 0, 0},
        {"10-bit YCbCr 525", ZUK_PixelFormat_10BitYCbCr, 720, 486, 0, 0, 0},
        {"8-bit ARGB 625", ZUK_PixelFormat_8BitARGB, 720, 576, 0, 0, 0},
        {"row bytes not the raster's", ZUK_PixelFormat_8BitYCbCr, 720, 486, 16, 16 * 486, 16},
        {"buffer one byte short", ZUK_PixelFormat_8BitYCbCr, 720, 486, 0, -1, 16},
        {"not a card raster", ZUK_PixelFormat_8BitYCbCr, 64, 32, 0, 0, 16},
        {"format not drawn", ZUK_PixelFormat_10BitRGB, 720, 486, 0, 0, 16},
    };
    for (const Row& r : rows) {
        const uint32_t fourcc = StreamsFourcc(r.format).Query();
        // Row bytes of the raster: 2 bytes a pixel (8-bit 4:2:2), 4 (ARGB),
        // v210 in groups of 6 pixels in 16 bytes padded to 128 bytes.
        int rowBytes = r.width * 2;
        if (r.format == ZUK_PixelFormat_8BitARGB || r.format == ZUK_PixelFormat_10BitRGB)
            rowBytes = r.width * 4;
        // Whole groups of 48 pixels take 128 bytes, rounded up: for 720 pixels (720 + 47) / 48 is
        // 15, which gives 1920 bytes.
        if (r.format == ZUK_PixelFormat_10BitYCbCr)
            rowBytes = ((r.width + 47) / 48) * 128;
        rowBytes += r.rowBytesDelta;
        // The row delta is taken out again, so capacityDelta always counts from the plain raster:
        // 1440 x 486 = 699,840 bytes, or 699,839 for the buffer that is one byte short.
        const size_t raster = size_t(rowBytes - r.rowBytesDelta) * size_t(r.height);
        const size_t capacity = size_t(long(raster) + r.capacityDelta);
        std::vector<uint8_t> memory(kGuard + capacity + kGuard, kFence);
        uint8_t* pixels = memory.data() + kGuard;
        // A uniform background lets the loop below find drawn bytes simply as those that are no
        // longer 0x10.
        std::memset(pixels, 0x10, capacity);
        // The frame count is one hour and 12 frames at 30 frames per second without drop frame.
        const int rc = EngineDiag::RenderTimecode(pixels, capacity, r.width, r.height, rowBytes, fourcc,
                                                  3600 * 30 + 12, false, ZUKTimeBase(ZUK_FrameRate_3000));
        EXPECT_EQ(rc, r.expected) << r.what;
        // The fence is checked for refused calls too. The rear fence starts at `capacity`, not at
        // the raster's end, so the short buffer is guarded from its very first missing byte.
        for (size_t i = 0; i < kGuard; ++i) {
            ASSERT_EQ(memory[i], kFence) << r.what << " before " << i;
            ASSERT_EQ(memory[kGuard + capacity + i], kFence) << r.what << " after " << i;
        }
        size_t changed = 0, outsideBand = 0;
        // The first row where text may appear: 398 of 486 rows, or 472 of 576.
        const size_t top = size_t(0.82 * r.height);
        for (size_t i = 0; i < capacity; ++i)
            if (pixels[i] != 0x10) {
                ++changed;
                // Dividing the byte offset by the row length gives the row; in the 8-bit 525
                // picture row 398 begins at byte 573,120.
                if (i / size_t(rowBytes) < top)
                    ++outsideBand;
            }
        // A refused call must leave the picture untouched, so the refusal has to come before the
        // first byte is drawn.
        if (r.expected == 0)
            EXPECT_GT(changed, 0u) << r.what;
        else
            EXPECT_EQ(changed, 0u) << r.what;
        EXPECT_EQ(outsideBand, 0u) << r.what;
    }
}

// RenderTC gets no sizes as arguments; geometry, format, timecode and time base come from the
// frame's picture record, so the test fills in those fields first.
TEST(EngineDiagnostics, RenderTCFromThePictureRecord)
{
    EngineSDIToNDI sn(0, 0);
    StreamsDataFrame frame;
    sn.InitFrame(&frame);
    auto* image = dynamic_cast<EngineDataVideoImage*>(frame.QueryDataByType(kEngineDataVideoImageId, 0));
    const long raster = 1440L * 486L;
    const long guard = 512;
    // The record is made 512 bytes larger than the picture, so drawing beyond the last row would
    // land in memory the buffer owns and show up as a changed guard byte. The address is taken
    // only after the size is set.
    ASSERT_EQ(image->SetType(EngineDataVideoImage::kSize, raster + guard), 0);
    uint8_t* p = static_cast<uint8_t*>(image->Buffer().GetBuffer());
    std::memset(p, 0x10, size_t(raster));
    std::memset(p + raster, 0xA5, size_t(guard));
    image->SetType(EngineDataVideoImage::kWidth, 720L);
    image->SetType(EngineDataVideoImage::kHeight, 486L);
    image->SetType(EngineDataVideoImage::kRowBytes, 1440L);
    image->SetType(EngineDataVideoImage::kFourcc, long(StreamsFourcc(ZUK_PixelFormat_8BitYCbCr).Query()));
    image->SetType(EngineDataVideoImage::kTimecode, 1000L);
    image->SetType(EngineDataVideoImage::kTimeBase, ZUKTimeBase(ZUK_FrameRate_2997));
    image->SetType(EngineDataVideoImage::kDropFrame, 1L);
    EXPECT_EQ(sn.RenderTC(frame), 0);
    for (long i = 0; i < guard; ++i)
        ASSERT_EQ(p[raster + i], 0xA5);
    // Only the format code changes, so the 16 is due to the format and not to the geometry that
    // was accepted just before.
    image->SetType(EngineDataVideoImage::kFourcc, long(StreamsFourccCode("NV12")));
    EXPECT_EQ(sn.RenderTC(frame), 16);
    // A frame without a picture record gets the same answer, 16, as a format that cannot be drawn.
    StreamsDataFrame bare;
    EXPECT_EQ(sn.RenderTC(bare), 16);
}

// Walks the format numbers 0 to 61, so a format added to or dropped from either function's list
// shows up by its number.
TEST(EngineDiagnostics, RenderableFormatsAndCadence)
{
    for (int v = 0; v < 62; ++v) {
        const ZUK_PixelFormat f = ZUK_PixelFormat(v);
        const bool drawn = v == 1 || v == 2 || v == 3 || v == 4 || v == 7 || v == 8 || v == 9 || v == 24;
        EXPECT_EQ(EngineSDIToNDI::CanRenderFormat(f), drawn) << v;
        // The cadence is 6 for formats 1, 9 and 24 and 2 for the others, including formats that
        // are not drawn.
        EXPECT_EQ(EngineSDIToNDI::RenderPixelCadence(f), v == 1 || v == 9 || v == 24 ? 6 : 2) << v;
    }
}

// Each channel's tone at its level and frequency; channels past 16 keep
// their samples.
TEST(EngineDiagnostics, AddToneLevelsAndFrequencies)
{
    EngineNDIToSDI ns(0, 0);
    constexpr int kChannels = 18;
    constexpr int kFrames = 48000;
    // The value 7 marks samples that no tone has overwritten. Two channels more than the tones
    // cover are there to show it.
    std::vector<int32_t> samples(size_t(kChannels) * kFrames, 7);
    NDIlib_audio_frame_interleaved_32s_t block;
    block.sample_rate = 48000;
    block.no_channels = kChannels;
    // Two calls of half a second: the phase runs on between them.
    block.no_samples = kFrames / 2;
    block.p_data = samples.data();
    ns.AddTone(0, &block);
    // The second block starts 18 x 24,000 = 432,000 samples further on, as the channels are
    // interleaved.
    block.p_data = samples.data() + size_t(kChannels) * (kFrames / 2);
    ns.AddTone(0, &block);

    double hz = EngineDiag::kToneFirstHz;
    for (int c = 0; c < kChannels; ++c) {
        int32_t peak = 0;
        int crossings = 0;
        int64_t first = -1, last = -1;
        for (int f = 0; f < kFrames; ++f) {
            const int32_t v = samples[size_t(f) * kChannels + size_t(c)];
            // The absolute value of INT32_MIN does not fit in 32 bits, so it is replaced by the
            // largest positive value.
            peak = std::max(peak, v == INT32_MIN ? INT32_MAX : std::abs(v));
            // Counts upward zero crossings. The first only starts the measurement, so `crossings`
            // is the number of whole periods between `first` and `last`: crossings at 100, 200 and
            // 300 give 2 x 48000 / 200 = 480 Hz. A phase jump between the two calls would shift
            // the later crossings.
            if (f > 0 && samples[size_t(f - 1) * kChannels + size_t(c)] < 0 && v >= 0) {
                if (first < 0)
                    first = f;
                else
                    ++crossings;
                last = f;
            }
        }
        if (c >= EngineDiag::kToneChannels) {
            EXPECT_EQ(peak, 7) << c;
            continue;
        }
        const double level = EngineDiag::kToneLevels[c] * 2147483647.0;
        EXPECT_NEAR(peak, level, level * 0.002) << c;
        const double measured = double(crossings) * 48000.0 / double(last - first);
        EXPECT_NEAR(measured, hz, 0.5) << c;
        // The expected frequency grows by a constant factor from channel to channel, so this must
        // run once for every channel with a tone.
        hz *= EngineDiag::kToneStep;
    }
    EXPECT_NEAR(EngineDiag::kToneLevels[8], 0.85, 1e-9);
}

// The converter keeps pitch and level and makes 48,000 samples a second of
// source audio, for the 1000/1001 rates and integer ratios alike.
TEST(EngineDiagnostics, RateConverterOverRatios)
{
    struct Row {
        const char* what;
        int rate;
    };
    const Row rows[] = {
        {"44.1 kHz", 44100},    {"48 kHz, ratio 1", 48000},      {"1000/1001 fast", 48048},
        {"1001/1000 slow", 47952}, {"96 kHz, ratio 1/2", 96000}, {"24 kHz, ratio 2", 24000},
    };
    for (const Row& r : rows) {
        // 24 blocks of 2000 frames make the 48,000 input frames checked next.
        const EngineDiag::RateTest t = EngineDiag::TestRateConverter(r.rate, 24, 2000);
        ASSERT_EQ(t.inputFrames, 48000) << r.what;
        // At 44,100 this is about 52,245 frames, at 96,000 it is 24,000. The tolerance of 256
        // frames allows for a small difference at the ends of the run.
        const double expected = 48000.0 * 48000.0 / r.rate;
        EXPECT_NEAR(double(t.outputFrames), expected, 256.0) << r.what;
        EXPECT_NEAR(t.firstHz, 220.0, 0.5) << r.what;
        EXPECT_NEAR(t.secondHz, 220.0 * EngineDiag::kToneStep, 0.5) << r.what;
        EXPECT_NEAR(double(t.peak), 0.1 * 2147483648.0, 0.02 * 0.1 * 2147483648.0) << r.what;
    }
    QTemporaryDir dir;
    const EngineDiag::RateTest t = EngineDiag::TestRateConverter(44100, 10, 2000, dir.path());
    EXPECT_TRUE(t.filesWritten);
    QFile generated(dir.filePath("audio_generated_44k.wav")), converted(dir.filePath("audio_converted_48k.wav"));
    ASSERT_TRUE(generated.exists());
    ASSERT_TRUE(converted.exists());
    // Ten blocks of 2000 frames with 16 channels of 4 bytes are 1,280,000 bytes. The check is a
    // lower bound because a WAV file also has a header.
    EXPECT_GE(generated.size(), 20000LL * 16 * 4);
    EXPECT_GE(converted.size(), t.outputFrames * 2 * 4);
}

TEST(EngineDiagnostics, TransferAveragesGoToTheTimingLog)
{
    EngineDiag::TransferAverage average("DMAT", 46, 2500);
    {
        ZUKDebugCapture capture;
        int reported = 0;
        // The second average must be 300 and not 200, which shows that the sum starts again after
        // a report.
        for (int i = 0; i < 5000; ++i)
            reported += average.add(i < 2500 ? 100 : 300, "D0B0C2") ? 1 : 0;
        EXPECT_EQ(reported, 2);
        EXPECT_EQ(capture.Texts(46), (std::vector<std::string>{"DMAT-D0B0C2 = 100", "DMAT-D0B0C2 = 300"}));
        // One short of a full round, so no third text may appear.
        for (int i = 0; i < 2499; ++i)
            average.add(1, "x");
        EXPECT_EQ(capture.Count(46), 2u);
    }
    ZUKDebugCapture quiet(false);
    // Drops the 2499 values still pending. Without it the first add below would complete that
    // round, and the count would end at 2499 instead of 0.
    average.reset();
    for (int i = 0; i < 2500; ++i)
        average.add(5, "x");
    EXPECT_EQ(average.count(), 0);  // started again though nothing was written
    EXPECT_EQ(quiet.Count(46), 0u);
}

// The ring's named access on the engine: 48 kHz integer blocks go in, other
// rates do not; the alignment table sets the read position.
TEST(EngineDiagnostics, RingAccessByName)
{
    EngineNDIToSDI ns(0, 0);
    NDIlib_audio_frame_interleaved_32s_t block;
    std::vector<int32_t> samples(2 * 4800, 1);
    block.no_channels = 2;
    block.no_samples = 4800;
    block.p_data = samples.data();
    // In 100 ns units 4800 samples at 48 kHz last 1,000,000, so the block stamped 2,000,000 below
    // follows this one without a gap.
    block.timecode = 1000000;
    EXPECT_FALSE(ns.CopyAudioFrameToRing(0, &block));  // no ring before Open
    ns.AllocNDIAudioBuffers(0);
    block.sample_rate = 44100;
    EXPECT_FALSE(ns.CopyAudioFrameToRing(0, &block));
    block.sample_rate = 48000;
    EXPECT_TRUE(ns.CopyAudioFrameToRing(0, &block));
    block.timecode = 2000000;
    EXPECT_TRUE(ns.CopyAudioFrameToRing(0, &block));
    EXPECT_EQ(ns.GetSamplesInAudioRing(0), 0);  // read position unset
    EXPECT_TRUE(ns.FindAVSyncReadSample(0, 1500000));
    // Time 1,500,000 lies 500,000 units, or 2400 samples, into the first block. Of the 9600
    // samples stored, 7200 are left to read.
    EXPECT_EQ(ns.GetSamplesInAudioRing(0), 9600 - 2400);
    EXPECT_EQ(ns.SetSRC(0), 0);
    ns.DeAllocNDIAudioBuffers(0);
    EXPECT_EQ(ns.GetSamplesInAudioRing(0), 0);
}

}  // namespace
