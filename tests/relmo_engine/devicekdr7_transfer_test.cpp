// The frame transfer of the card channel object on a card that records what
// each transfer hands over and answers it as a card would: the output
// timecode's format by frame rate, the input timecode by source, the pattern
// of a black capture, the audio byte count and the transfer statistics.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

#include "enginedatavideoimage.h"
#include "enginedevicekdr7.h"
#include "kdr7rp188.h"
#include "kdr7utils.h"
#include "streamsdatablip.h"
#include "streamsdataframe.h"
#include "system/zuktimebase.h"
#include "videoformat.h"
#include "videoformatkdr7.h"
#include "zukrequire.h"

namespace {

bool sameRp188(const KDR7_RP188& a, const KDR7_RP188& b)
{
    return a.fDBB == b.fDBB && a.fLo == b.fLo && a.fHi == b.fHi;
}

KDR7_RP188 rp188(uint32_t frames, int format)
{
    KDR7_RP188 r;
    CRP188(frames, TimecodeFormat(format)).GetRP188Reg(r);
    return r;
}

// A card whose transfers only record and answer: the output timecode at
// index 0 and the video bytes asked for; answers with the set audio byte
// count and input timecodes (every other index without timecode, all three
// words 0xFFFFFFFF).
class TransferCard : public CKDR7Card {
public:
    explicit TransferCard(uint16_t index) : CKDR7Card(index, std::string()) {}

    bool VireRoroveruzTransfer(KDR7Channel, VIREROROVERUZ_TRANSFER& t) override
    {
        ++transfers;
        videoBytes = t.acVideoBuffer.GetByteCount();
        const auto* out = static_cast<const KDR7_RP188*>(t.acOutputTimeCodes.GetHostPointer());
        haveOutput = out != nullptr;
        if (out)
            output = out[0];
        t.acTransferStatus.acAudioTransferSize = audioBytes;
        FRAME_STAMP& stamp = t.acTransferStatus.acFrameStamp;
        KDR7_RP188 none;
        none.fDBB = none.fLo = none.fHi = 0xFFFFFFFF;
        for (uint32_t i = 0; i < stamp.NumUsableTimeCodes(); ++i)
            stamp.SetInputTimecode(KDR7TCIndex(i), none);
        for (const auto& [index, value] : inputs)
            stamp.SetInputTimecode(index, value);
        return true;
    }

    int transfers = 0;
    uint32_t videoBytes = 0;
    bool haveOutput = false;
    KDR7_RP188 output;
    uint32_t audioBytes = 0;
    std::map<KDR7TCIndex, KDR7_RP188> inputs;
};

std::unique_ptr<StreamsDataFrame> makeFrame()
{
    auto frame = std::make_unique<StreamsDataFrame>();
    frame->AddData(new EngineDataVideoImage, false);
    frame->AddData(new StreamsDataBlip, false);
    frame->SetFrameId(1);
    return frame;
}

StreamsData* recordOf(StreamsDataFrame& frame, const char* id)
{
    return frame.QueryDataByType(id, 0);
}

class DeviceTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = std::make_unique<DeviceKdr7>(0, KDR7_CHANNEL1, [this](uint16_t index) {
            card = new TransferCard(index);
            return card;
        });
        ZUK_TEST_REQUIRE(device->Open() == 0 && card != nullptr, zuktest::kNoSimulatedCards);
        device->mode = Engine::kFourChannels;
    }
    void TearDown() override
    {
        if (device)
            device->Close();
    }
    void useFormat(ZUK_VideoFormat format)
    {
        device->setVideoFormat(format);
        device->setPixelFormat(ZUK_PixelFormat_8BitYCbCr);
    }
    std::unique_ptr<DeviceKdr7> device;
    TransferCard* card = nullptr;  // owned by the device
};

}  // namespace

// The frames per second, rounded, choose the timecode's format: 24 -> 1,
// 25 -> 2, 30 -> 3 (4 drop frame), 48 -> 5, 50 -> 6, 60 -> 7 (8 drop frame).
TEST_F(DeviceTransfer, OutputTimecodeFormatFollowsTheRoundedFrameRate)
{
    struct Case {
        ZUK_VideoFormat format;
        bool drop;
        int want;
    } cases[] = {
        {ZUK_VideoFormat_1080p24, false, 1},   {ZUK_VideoFormat_1080p2398, false, 1},
        {ZUK_VideoFormat_1080p25, false, 2},   {ZUK_VideoFormat_1080i2997, false, 3},
        {ZUK_VideoFormat_1080i2997, true, 4},  {ZUK_VideoFormat_1080p30, false, 3},
        {ZUK_VideoFormat_2Kp48, false, 5},     {ZUK_VideoFormat_1080p50, false, 6},
        {ZUK_VideoFormat_1080p5994, false, 7}, {ZUK_VideoFormat_1080p5994, true, 8},
        {ZUK_VideoFormat_1080p60, false, 7},
    };
    const uint32_t frames = 100;  // 4 s at 25, 2 s at 50, 1 s 40 frames at 60
    for (const Case& c : cases) {
        useFormat(c.format);
        auto frame = makeFrame();
        ASSERT_EQ(device->prepareOutputFrame(*frame, c.format, ZUK_PixelFormat_8BitYCbCr), 0);
        StreamsData* video = recordOf(*frame, kEngineDataVideoImageId);
        const ZUKTimeBase tb = ZUKVideoFormat::QueryTimebase(c.format);
        video->SetType(EngineDataVideoImage::kTimecode, tb.FramesToNanoseconds100(frames, false));
        video->SetType(EngineDataVideoImage::kDropFrame, c.drop ? 1L : 0L);
        ASSERT_EQ(device->writeFrame(*frame), 0) << c.format;
        ASSERT_TRUE(card->haveOutput);
        EXPECT_TRUE(sameRp188(card->output, rp188(frames, c.want)))
            << ZUKVideoFormat::QueryDisplayName(c.format) << " drop " << c.drop << ": not format " << c.want;
        for (int other : {1, 2, 3, 5, 6, 7}) {
            if (other != c.want && !sameRp188(rp188(frames, other), rp188(frames, c.want))) {
                EXPECT_FALSE(sameRp188(card->output, rp188(frames, other))) << c.format << " as " << other;
            }
        }
        device->unlockAllBuffers();
    }
}

// Input timecode by source: an LTC of the transfer gives its frame count and
// drop flag; "auto" with none of LTC, VITC1, VITC2 follows UTC's time of
// day; frame count adds one hour.
TEST_F(DeviceTransfer, InputTimecodeBySource)
{
    useFormat(ZUK_VideoFormat_1080p25);
    auto frame = makeFrame();
    ASSERT_EQ(device->prepareInputFrame(*frame), 0);
    StreamsData* video = recordOf(*frame, kEngineDataVideoImageId);
    const ZUKTimeBase tb = ZUKVideoFormat::QueryTimebase(ZUK_VideoFormat_1080p25);

    // LTC of 1234 frames at 25 (49 s 9 frames): 1234 x 400,000 units.
    device->timecodeSource = 2;
    card->inputs[KDR7ChannelToTimecodeIndex(KDR7_CHANNEL1, true, false)] = rp188(1234, 2);
    ASSERT_EQ(device->readFrame(*frame, 0, false, false, false), 0);
    EXPECT_EQ(video->QueryInt64(EngineDataVideoImage::kTimecode), 1234L * 400000L);
    EXPECT_EQ(video->QueryInt64(EngineDataVideoImage::kDropFrame), 0);
    EXPECT_EQ(video->QueryInt64(EngineDataVideoImage::kVideoFormat), long(ZUK_VideoFormat_1080p25));

    // VITC1 asked for but absent: frame 0.
    device->timecodeSource = 3;
    ASSERT_EQ(device->readFrame(*frame, 0, false, false, false), 0);
    EXPECT_EQ(video->QueryInt64(EngineDataVideoImage::kTimecode), 0);

    // Auto without any timecode: the UTC time of day, read between two
    // looks at the clock (a day boundary in between skips the check).
    device->timecodeSource = 1;
    card->inputs.clear();
    const int64_t before = DeviceKdr7::timeNowUs() % 86400000000LL;
    ASSERT_EQ(device->readFrame(*frame, 0, false, false, false), 0);
    const int64_t after = DeviceKdr7::timeNowUs() % 86400000000LL;
    const long tc = video->QueryInt64(EngineDataVideoImage::kTimecode);
    if (after >= before) {
        EXPECT_GE(tc, tb.FramesToNanoseconds100(tb.MicrosecondsToFrames(before, false), false));
        EXPECT_LE(tc, tb.FramesToNanoseconds100(tb.MicrosecondsToFrames(after, false), false));
    }
    // Auto takes VITC2 when it is the only one.
    card->inputs[KDR7ChannelToTimecodeIndex(KDR7_CHANNEL1, false, true)] = rp188(77, 2);
    ASSERT_EQ(device->readFrame(*frame, 0, false, false, false), 0);
    EXPECT_EQ(video->QueryInt64(EngineDataVideoImage::kTimecode), 77L * 400000L);

    // Frame count 0: exactly one hour.
    device->timecodeSource = 7;
    ASSERT_EQ(device->readFrame(*frame, 0, false, false, false), 0);
    EXPECT_EQ(video->QueryInt64(EngineDataVideoImage::kTimecode), 36000000000L);
    // None: 0.
    device->timecodeSource = 0;
    ASSERT_EQ(device->readFrame(*frame, 25, false, false, false), 0);
    EXPECT_EQ(video->QueryInt64(EngineDataVideoImage::kTimecode), 0);
}

// A black capture asks the card for no video and shows pattern B, also when
// the test pattern is asked for too; the test pattern alone shows pattern A.
TEST_F(DeviceTransfer, BlackCaptureShowsPatternBEvenWithTheTestPattern)
{
    useFormat(ZUK_VideoFormat_1080p25);
    ASSERT_TRUE(device->setPattern(1, true));
    ASSERT_TRUE(device->setPattern(8, false));
    const DevicePattern* a = device->pattern(true);
    const DevicePattern* b = device->pattern(false);
    ASSERT_FALSE(a->data.empty());
    ASSERT_FALSE(b->data.empty());
    auto frame = makeFrame();
    ASSERT_EQ(device->prepareInputFrame(*frame), 0);
    StreamsData* video = recordOf(*frame, kEngineDataVideoImageId);
    auto* pixels = static_cast<unsigned char*>(video->QueryPointer(EngineDataVideoImage::kAddress));
    const size_t size = size_t(video->QueryInt64(EngineDataVideoImage::kSize));
    const size_t n = std::min({size, size_t(a->rowBytes) * a->height, a->data.size(), b->data.size()});
    ASSERT_GT(n, 0u);
    ASSERT_NE(std::memcmp(a->data.data(), b->data.data(), n), 0) << "the two patterns must differ";

    ASSERT_EQ(device->readFrame(*frame, 0, true, false, true), 0);
    EXPECT_EQ(card->videoBytes, 0u);
    EXPECT_EQ(std::memcmp(pixels, b->data.data(), n), 0);
    ASSERT_EQ(device->readFrame(*frame, 0, false, false, true), 0);
    EXPECT_EQ(card->videoBytes, 0u);
    EXPECT_EQ(std::memcmp(pixels, a->data.data(), n), 0);
    ASSERT_EQ(device->readFrame(*frame, 0, false, false, false), 0);
    EXPECT_EQ(card->videoBytes, uint32_t(size));
}

// Captured audio: the bytes the transfer moved, none above 1 MiB; muted
// audio is zeroed.
TEST_F(DeviceTransfer, CapturedAudioBytesAndMute)
{
    useFormat(ZUK_VideoFormat_1080p25);
    auto frame = makeFrame();
    ASSERT_EQ(device->prepareInputFrame(*frame), 0);
    StreamsData* audio = recordOf(*frame, kStreamsDataBlipId);
    // The room for 2.52 frames of 48 kHz audio (1920 samples at 25 of 16
    // channels of 4 bytes: 122,880 bytes per frame).
    const long room = audio->QueryInt64(StreamsDataBlip::kTypeSize);
    EXPECT_LE(room, long(122880 * 2.52));
    EXPECT_GE(room, long(122880 * 2.52) - 64);
    auto* samples = static_cast<unsigned char*>(audio->QueryPointer(StreamsDataBlip::kTypeAddress));
    ASSERT_NE(samples, nullptr);
    std::memset(samples, 0x5A, size_t(room));

    card->audioBytes = 122880;
    ASSERT_EQ(device->readFrame(*frame, 0, false, false, false), 0);
    EXPECT_EQ(audio->QueryInt64(StreamsDataBlip::kTypeSize), 122880);
    EXPECT_EQ(samples[0], 0x5A);
    ASSERT_EQ(device->resetInputFrame(*frame), 0);
    EXPECT_EQ(audio->QueryInt64(StreamsDataBlip::kTypeSize), room) << "reset restores the room";
    ASSERT_EQ(device->readFrame(*frame, 0, false, true, false), 0);
    EXPECT_EQ(samples[0], 0);
    EXPECT_EQ(samples[122879], 0);

    device->resetInputFrame(*frame);
    card->audioBytes = 1048577;
    ASSERT_EQ(device->readFrame(*frame, 0, false, false, false), 0);
    EXPECT_EQ(audio->QueryInt64(StreamsDataBlip::kTypeSize), 0) << "above 1 MiB counts as no audio";
}

// The transfer statistics restart after 2500 transfers.
TEST_F(DeviceTransfer, StatisticsRestartAfter2500Transfers)
{
    useFormat(ZUK_VideoFormat_1080p25);
    auto frame = makeFrame();
    ASSERT_EQ(device->prepareOutputFrame(*frame, ZUK_VideoFormat_1080p25, ZUK_PixelFormat_8BitYCbCr), 0);
    const uint32_t start = device->transferCount();
    for (uint32_t i = start; i < 2499; ++i)
        ASSERT_EQ(device->writeFrame(*frame), 0);
    EXPECT_EQ(device->transferCount(), 2499u);
    ASSERT_EQ(device->writeFrame(*frame), 0);
    EXPECT_EQ(device->transferCount(), 0u);
    ASSERT_EQ(device->writeFrame(*frame), 0);
    EXPECT_EQ(device->transferCount(), 1u);

    // No video record, or no buffer: 11 before the card is asked.
    const int before = card->transfers;
    StreamsDataFrame empty;
    EXPECT_EQ(device->writeFrame(empty), 11);
    StreamsDataFrame audioOnly;
    audioOnly.AddData(new StreamsDataBlip, false);
    EXPECT_EQ(device->writeFrame(audioOnly), 11);
    EXPECT_EQ(card->transfers, before);
}
