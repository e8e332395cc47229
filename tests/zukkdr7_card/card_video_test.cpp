// Video format, standard, geometry and rate: the exact fields written, the
// copy to every channel when the device runs one format, and the read back.
#include "cardfixture.h"
#include "kdr7utils.h"

namespace {

struct FormatRow {
    KDR7VideoFormat format;
    uint32_t standard, geometry, rate, smpte372;
    bool quad;
};

// Fields of the global control register as the hardware holds them.
const FormatRow kFormats[] = {
    {KDR7_FORMAT_1080p_5994_A, 4, 0, 2, 0, false},
    {KDR7_FORMAT_1080i_5994, 0, 0, 4, 0, false},
    {KDR7_FORMAT_4x1920x1080p_5994, 4, 0, 2, 0, true},  // 3840x2160p quartered to 1080p, geometry quartered
    {KDR7_FORMAT_1080i_5000, 0, 0, 5, 0, false},
    {KDR7_FORMAT_1080p_2500, 4, 0, 5, 0, false},
    {KDR7_FORMAT_525_5994, 2, 2, 4, 0, false},
    {KDR7_FORMAT_1080p_5994_B, 0, 0, 4, 1, false},  // level B: two 29.97 streams, SMPTE 372 set
};

const uint32_t kGlobalControl[8] = {0, 377, 378, 379, 380, 381, 382, 383};

class CardVideo : public CardTest, public ::testing::WithParamInterface<bool> {
   protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CardTest::SetUp());
        model = FindModel([](KDR7DeviceID id) {
            return KDR7DeviceCanDo4KVideo(id) && KDR7DeviceCanDoMultiFormat(id) && !KDR7DeviceCanDo12gRouting(id) &&
                   !KDR7DeviceCanDo8KVideo(id);
        });
        if (model == DEVICE_ID_NOTFOUND)
            GTEST_SKIP() << "no 4K multi-format model without 12G routing";
        ASSERT_NO_FATAL_FAILURE(OpenAs(model));
    }
    KDR7DeviceID model = DEVICE_ID_NOTFOUND;
};

TEST_P(CardVideo, FormatsProgramTheirFieldsAndReadBack)
{
    const bool multiFormat = GetParam();
    ASSERT_TRUE(card->SetMultiFormatMode(multiFormat));
    ASSERT_EQ(card->IsMultiFormatActive(), multiFormat);
    const KDR7Channel channel = KDR7_CHANNEL3;
    const uint32_t reg = multiFormat ? kGlobalControl[channel] : 0;
    for (const FormatRow& row : kFormats) {
        SCOPED_TRACE(row.format);
        // Channel 7 holds a marker format that multi-format mode must keep.
        Poke(382, (Peek(382) & ~0x4003FFu) | (3u << 7) | 1u);
        ASSERT_TRUE(card->SetVideoFormat(row.format, false, false, channel));
        EXPECT_EQ(Field(reg, 0x380, 7), row.standard);
        EXPECT_EQ(Field(reg, 0x78, 3), row.geometry);
        EXPECT_EQ(Field(reg, 0x7, 0) | (Field(reg, 0x400000, 22) << 3), row.rate);
        if (multiFormat)
            EXPECT_EQ(Field(kGC2, 0x2000, 13), row.smpte372);
        else
            EXPECT_EQ(Field(0, 0x8000, 15), row.smpte372);
        EXPECT_EQ(Peek(10401 + (multiFormat ? uint32_t(channel) : 0u)), uint32_t(row.format));
        EXPECT_EQ(Peek(10260), IsProgressivePicture(row.format) ? 1u : 0u);
        bool quad = !row.quad;
        EXPECT_TRUE(card->GetQuadFrameEnable(quad, channel));
        EXPECT_EQ(quad, row.quad);
        if (!multiFormat) {
            // One format for the device: every channel carries the same fields.
            for (uint32_t c = 1; c < 8; ++c) {
                EXPECT_EQ(Peek(kGlobalControl[c]) & 0x4003FFu, Peek(0) & 0x4003FFu) << "channel " << c + 1;
                EXPECT_EQ(Peek(10401 + c), uint32_t(row.format)) << "channel " << c + 1;
            }
        } else if (!row.quad) {
            EXPECT_EQ(Peek(382) & 0x4003FFu, (3u << 7) | 1u) << "channel 7 must keep its own format";
        }
        KDR7VideoFormat back = KDR7_FORMAT_UNKNOWN;
        EXPECT_TRUE(card->GetVideoFormat(back, channel));
        EXPECT_EQ(back, row.format);
    }
}

INSTANTIATE_TEST_SUITE_P(MultiFormat, CardVideo, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "On" : "Off"; });

TEST_F(CardTest, SegmentedFrameFormatsUseTheirInterlacedStandard)
{
    OpenAs();
    ASSERT_TRUE(card->SetVideoFormat(KDR7_FORMAT_1080psf_2K_2398));
    EXPECT_EQ(Field(0, 0x380, 7), 0u);
    EXPECT_EQ(Field(0, 0x78, 3), 10u);
    EXPECT_EQ(Field(0, 0x7, 0), 7u);
}

TEST_F(CardTest, EightKFormatsQuarterTheStandardTwice)
{
    const KDR7DeviceID model = FindModel(KDR7DeviceCanDo8KVideo);
    if (model == DEVICE_ID_NOTFOUND)
        GTEST_SKIP() << "no 8K model";
    OpenAs(model);
    card->SetVideoFormat(KDR7_FORMAT_4x4096x2160p_5000);
    EXPECT_EQ(Field(0, 0x380, 7), 4u);
    EXPECT_EQ(Field(0, 0x78, 3), 10u);
    bool quadQuad = false;
    EXPECT_TRUE(card->GetQuadQuadFrameEnable(quadQuad, KDR7_CHANNEL1));
    EXPECT_TRUE(quadQuad);
}

TEST_F(CardTest, UnsupportedUltraHDFormatIsRefusedWithoutAWrite)
{
    const KDR7DeviceID model =
        FindModel([](KDR7DeviceID id) { return !KDR7DeviceCanDoVideoFormat(id, KDR7_FORMAT_3840x2160p_5994); });
    ASSERT_NE(model, DEVICE_ID_NOTFOUND);
    OpenAs(model);
    sim->ResetCounters();
    EXPECT_FALSE(card->SetVideoFormat(KDR7_FORMAT_3840x2160p_5994));
    EXPECT_EQ(sim->Counters(0).registerWrites, 0u);
}

TEST_F(CardTest, AFailedWriteFailsTheFormatButTheOtherStepsStillRun)
{
    OpenAs();
    card->SetMultiFormatMode(false);
    sim->FailRegisterWrite(0, 10401, 1);
    EXPECT_FALSE(card->SetVideoFormat(KDR7_FORMAT_1080p_2500));
    EXPECT_EQ(Field(0, 0x380, 7), 4u);
    EXPECT_EQ(Peek(10260), 1u);
    EXPECT_TRUE(card->SetVideoFormat(KDR7_FORMAT_1080p_2500));
    EXPECT_EQ(Peek(10401), uint32_t(KDR7_FORMAT_1080p_2500));
}

TEST_F(CardTest, FrameRateBitsAndUnrepresentableRates)
{
    OpenAs();
    card->SetMultiFormatMode(false);
    ASSERT_TRUE(card->SetFrameRate(KDR7_FRAMERATE_12000));
    EXPECT_EQ(Field(0, 0x7, 0), 3u);
    EXPECT_EQ(Field(0, 0x400000, 22), 1u);
    KDR7FrameRate rate = KDR7_FRAMERATE_UNKNOWN;
    EXPECT_TRUE(card->GetFrameRate(rate));
    EXPECT_EQ(rate, KDR7_FRAMERATE_12000);
    sim->ResetCounters();
    EXPECT_TRUE(card->SetFrameRate(KDR7_FRAMERATE_1900));   // code 15 fits
    EXPECT_FALSE(card->SetFrameRate(KDR7_FRAMERATE_1898));  // code 16 does not
    EXPECT_EQ(sim->Counters(0).registerWrites, 2u);         // only code 15 was written
    EXPECT_TRUE(card->GetFrameRate(rate));
    EXPECT_EQ(rate, KDR7_FRAMERATE_1900);
}

// Output 0's offsets survive a format change when asked to be kept; otherwise
// the channel's timing word goes back to the nominal 0x08001000.
TEST_F(CardTest, FormatChangeKeepsOrResetsTheOutputOffsets)
{
    OpenAs();
    card->SetMultiFormatMode(false);
    ASSERT_TRUE(card->SetVideoFormat(KDR7_FORMAT_1080i_5000));
    ASSERT_TRUE(card->SetVideoHOffset(10, 0));
    ASSERT_TRUE(card->SetVideoVOffset(-7, 0));
    const uint32_t shifted = Peek(14);
    ASSERT_NE(shifted, 0x08001000u);
    ASSERT_TRUE(card->SetVideoFormat(KDR7_FORMAT_1080p_2500, true, false, KDR7_CHANNEL1));
    int h = 0, v = 0;
    EXPECT_TRUE(card->GetVideoHOffset(h, 0));
    EXPECT_TRUE(card->GetVideoVOffset(v, 0));
    EXPECT_EQ(h, 10);
    EXPECT_EQ(v, -7);
    EXPECT_EQ(Peek(14), shifted);
    ASSERT_TRUE(card->SetVideoFormat(KDR7_FORMAT_1080i_5000, false, false, KDR7_CHANNEL1));
    EXPECT_EQ(Peek(14), 0x08001000u);
}

// With one format for the device the SMPTE 372 bit is channel 1's, whatever
// channel is named; per channel it needs a real channel.
TEST_F(CardTest, Smpte372FollowsTheFormatMode)
{
    OpenAs();
    card->SetMultiFormatMode(false);
    ASSERT_TRUE(card->SetSmpte372(1, KDR7_CHANNEL_INVALID));
    EXPECT_EQ(Field(0, 0x8000, 15), 1u);
    uint32_t bit = 0;
    EXPECT_TRUE(card->GetSmpte372(bit, KDR7_CHANNEL_INVALID));
    EXPECT_EQ(bit, 1u);
    ASSERT_TRUE(card->SetSmpte372(0, KDR7_CHANNEL1));
    if (card->SetMultiFormatMode(true)) {
        EXPECT_FALSE(card->SetSmpte372(1, KDR7_CHANNEL_INVALID));
        EXPECT_FALSE(card->GetSmpte372(bit, KDR7_CHANNEL_INVALID));
    }
}

TEST_F(CardTest, CopyVideoFormatWithAnEmptyRangeWritesNothing)
{
    OpenAs();
    sim->ResetCounters();
    EXPECT_TRUE(card->CopyVideoFormat(KDR7_CHANNEL1, KDR7_CHANNEL5, KDR7_CHANNEL4));
    EXPECT_EQ(sim->Counters(0).registerWrites, 0u);
    EXPECT_FALSE(card->CopyVideoFormat(KDR7_CHANNEL1, KDR7_CHANNEL1, KDR7_CHANNEL_INVALID));
}

// The format, mode and ring-status queries an engine makes every frame take
// the model read at open: none of them asks the driver for the board ID again.
TEST_F(CardTest, PerFrameQueriesDoNotReadTheBoardIDAgain)
{
    ASSERT_NO_FATAL_FAILURE(OpenAs());
    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080p_5994_A);
    sim->FailRegisterRead(0, 50, 1);  // the next board-ID read fails
    KDR7VideoFormat format = KDR7_FORMAT_UNKNOWN;
    EXPECT_TRUE(card->GetVideoFormat(format, KDR7_CHANNEL1));
    EXPECT_NE(format, KDR7_FORMAT_UNKNOWN);
    KDR7Mode mode;
    EXPECT_TRUE(card->GetMode(KDR7_CHANNEL1, mode));
    EXPECT_EQ(card->GetSDIInputVideoFormat(KDR7_CHANNEL1), KDR7_FORMAT_1080p_5994_A);
    VIREROROVERUZ_STATUS status;
    card->VireRoroveruzGetStatus(KDR7_CHANNEL1, status);
    // The armed failure is still there for the call that does read it.
    EXPECT_EQ(card->GetDeviceID(), DEVICE_ID_NOTFOUND);
    EXPECT_NE(card->GetDeviceID(), DEVICE_ID_NOTFOUND);
}

TEST(CardStatic, InputStatusToFormat)
{
    EXPECT_EQ(CKDR7Card::GetKDR7VideoFormat(KDR7_FRAMERATE_2500, KDR7_STANDARD_1080, false, 8, true, true),
              KDR7_FORMAT_1080psf_2K_2500);
    EXPECT_EQ(CKDR7Card::GetKDR7VideoFormat(KDR7_FRAMERATE_2500, KDR7_STANDARD_1080, false, 0, false, true),
              KDR7_FORMAT_1080i_5000);
    EXPECT_EQ(CKDR7Card::GetKDR7VideoFormat(KDR7_FRAMERATE_5994, KDR7_STANDARD_3840HFR, false, 4, true, false),
              KDR7_FORMAT_UNKNOWN);
    EXPECT_EQ(CKDR7Card::GetKDR7VideoFormat(KDR7_FRAMERATE_2400, KDR7_STANDARD_1080, true, 4, true, false),
              KDR7_FORMAT_UNKNOWN);
    // Scan geometry 4 (1125 lines), progressive transport, 59.94.
    EXPECT_EQ(CKDR7Card::GetKDR7VideoFormat(KDR7_FRAMERATE_5994, 4, true, false, true), KDR7_FORMAT_1080p_5994_A);
    EXPECT_EQ(CKDR7Card::GetKDR7VideoFormat(KDR7_FRAMERATE_2997, 4, false, false, false), KDR7_FORMAT_1080i_5994);
}

}  // namespace
