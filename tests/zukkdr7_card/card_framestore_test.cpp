// Frame stores: pixel format fields, the frame-buffer size cache, size codes,
// enable sets, frame swaps and the register write mode.
#include <cstdio>

#include "cardfixture.h"
#include "system/zukdebugcapture.h"

namespace {

// Each test opens a simulated card, on a model chosen by capability where the case needs one, then
// drives the card object's setters and checks what reached the hardware. Results are compared from
// several sides: raw register fields through Peek and Field, the card's own getters, and in places
// the captured debug text or the simulator's counters. Poke plants register states that a setter
// must keep or a getter must report. Counters are reset after the set-up calls and just before the
// calls being measured, so the order of those steps matters. Where a capability may be absent from
// the model list, the test skips instead of failing.
TEST_F(CardTest, FormatChangeUpdatesTheModelSizedCacheAndLogsIt)
{
    const KDR7DeviceID model = FindModel([](KDR7DeviceID id) {
        // Both conditions are needed: if the two formats had the same frame size on this model,
        // the before and after sizes would be equal and a stale cache would go unnoticed.
        return KDR7DeviceCanChangeFrameBufferSize(id) &&
               KDR7DeviceGetFrameBufferSize(id, KDR7_FG_1920x1080, KDR7_FBF_48BIT_RGB) !=
                   KDR7DeviceGetFrameBufferSize(id, KDR7_FG_1920x1080, KDR7_FBF_10BIT_YCBCR);
    });
    if (model == DEVICE_ID_NOTFOUND)
        GTEST_SKIP() << "no model whose frame size follows the pixel format";
    OpenAs(model);
    card->SetMultiFormatMode(false);
    ASSERT_TRUE(card->SetFrameGeometry(KDR7_FG_1920x1080));
    ASSERT_TRUE(card->SetFrameBufferFormat(KDR7_CHANNEL1, KDR7_FBF_10BIT_YCBCR));
    const uint32_t before = card->GetFrameBufferSize();
    // Created after the first format is set, so the text searched below concerns the change to
    // 48-bit RGB and not the set-up.
    ZUKDebugCapture capture;
    ASSERT_TRUE(card->SetFrameBufferFormat(KDR7_CHANNEL1, KDR7_FBF_48BIT_RGB));
    // The format code is spread over two fields, bit 6 and bits 1 to 4. 48-bit RGB reads as 1 in
    // the first and 0 in the second, so both are checked to catch a half-written code.
    EXPECT_EQ(Field(1, 0x40, 6), 1u);
    EXPECT_EQ(Field(1, 0x1E, 1), 0u);
    KDR7FrameBufferFormat back = KDR7_FBF_INVALID;
    EXPECT_TRUE(card->GetFrameBufferFormat(KDR7_CHANNEL1, back));
    EXPECT_EQ(back, KDR7_FBF_48BIT_RGB);
    const uint32_t after = KDR7DeviceGetFrameBufferSize(model, KDR7_FG_1920x1080, KDR7_FBF_48BIT_RGB);
    EXPECT_NE(before, after);
    EXPECT_EQ(card->GetFrameBufferSize(), after);
    EXPECT_EQ(card->GetNumFrameBuffers(),
              KDR7DeviceGetNumberFrameBuffers(model, KDR7_FG_1920x1080, KDR7_FBF_48BIT_RGB));
    char size[16];
    // The log pads the size to eight upper-case hex digits, so 0x400000 appears as 00400000.
    // Sixteen characters leave room for these and the terminator.
    std::snprintf(size, sizeof(size), "%08X", after);
    EXPECT_TRUE(capture.Contains("': Channel 1 FBF changed from KDR7_FBF_10BIT_YCBCR to KDR7_FBF_48BIT_RGB (FBSize=0x" +
                                 std::string(size)));
    // The same format again: written, nothing logged.
    capture.Clear();
    EXPECT_TRUE(card->SetFrameBufferFormat(KDR7_CHANNEL1, KDR7_FBF_48BIT_RGB));
    EXPECT_FALSE(capture.Contains("FBF changed"));
}

TEST_F(CardTest, FailedFormatWriteIsReportedAndTheCacheFollowsTheHardware)
{
    OpenAs();
    ASSERT_TRUE(card->SetFrameBufferFormat(KDR7_CHANNEL1, KDR7_FBF_10BIT_YCBCR));
    const uint32_t before = card->GetFrameBufferSize();
    ZUKDebugCapture capture;
    // Register 1 carries channel 1's format field, so this makes the format write itself fail. It
    // is armed after the set-up call, which must succeed.
    sim->FailRegisterWrite(0, 1, 1);
    EXPECT_FALSE(card->SetFrameBufferFormat(KDR7_CHANNEL1, KDR7_FBF_48BIT_RGB));
    EXPECT_EQ(card->GetFrameBufferSize(), before) << "the hardware still holds the old format";
    EXPECT_TRUE(capture.Contains("': Failed to change channel 1 FBF from KDR7_FBF_10BIT_YCBCR to KDR7_FBF_48BIT_RGB"));
    // The HDR descriptors are written all the same.
    EXPECT_EQ(Peek(10530), uint32_t(KDR7VPIDTransfer_SDR));
}

TEST_F(CardTest, SoftwareSizedFramesComeFromTheSizeCode)
{
    const KDR7DeviceID model = FindModel(KDR7DeviceSoftwareCanChangeFrameBufferSize);
    if (model == DEVICE_ID_NOTFOUND)
        GTEST_SKIP() << "no model lets software size its frame buffers";
    OpenAs(model);
    const uint32_t n = KDR7DeviceGetNumberFrameBuffers(model);
    // Mode, format and enable bits of channel 1 must survive the size change.
    Poke(1, (Peek(1) & ~0xFFu) | 0x1 | (3u << 1) | 0x80);
    // The mask takes out bit 29 and the two-bit size code at bits 20 and 21, the bits a size
    // change may alter.
    const uint32_t others = Peek(1) & ~0x20300000u;
    EXPECT_FALSE(card->SetFrameBufferSize(KDR7_FRAMESIZE_6MB));
    ASSERT_TRUE(card->SetFrameBufferSize(KDR7_FRAMESIZE_4MB));
    EXPECT_EQ(Peek(1) & ~0x20300000u, others);
    // Shifted down by 20, bit 29 becomes 0x200 and the size code lands in the lowest two bits. 4
    // MB is code 1, so the register holds 0x20100000 under the mask and the field reads 0x201.
    EXPECT_EQ(Field(1, 0x20300000, 20), 0x200u | 1u);
    EXPECT_EQ(card->GetFrameBufferSize(), 0x400000u);
    // The model's default count n belongs to 8 MB frames, as the table below shows, so frames of
    // half that size fit twice as often.
    EXPECT_EQ(card->GetNumFrameBuffers(), 2 * n);
    KDR7Framesize code = KDR7_FRAMESIZE_INVALID;
    // The size was set without naming a channel, and channel 5 reports the same code.
    EXPECT_TRUE(card->GetFrameBufferSize(KDR7_CHANNEL5, code));
    EXPECT_EQ(code, KDR7_FRAMESIZE_4MB);

    struct Row {
        KDR7Framesize code;
        uint32_t size, count;
    };
    // Size times count stays at n times 8 MB. With n = 16, for example, 2 MB frames give 64, 8 MB
    // frames give 16 and 16 MB frames give 8.
    for (const Row& r : {Row{KDR7_FRAMESIZE_2MB, 0x200000, 4 * n}, Row{KDR7_FRAMESIZE_8MB, 0x800000, n},
                         Row{KDR7_FRAMESIZE_16MB, 0x1000000, n / 2}}) {
        ASSERT_TRUE(card->SetFrameBufferSize(KDR7_CHANNEL1, r.code));
        uint32_t size = 0, count = 0;
        EXPECT_TRUE(card->GetFBSizeAndCountFromHW(&size, &count));
        EXPECT_EQ(size, r.size);
        EXPECT_EQ(count, r.count);
    }
}

TEST_F(CardTest, SizeIsNotTakenFromHardwareUnlessSoftwareChoseIt)
{
    OpenAs();
    // Bit 29 marks a size chosen by software. With it clear, the size code in bits 20 and 21 must
    // not be used.
    Poke(1, Peek(1) & ~0x20000000u);
    // Values of 7 show that a refused query leaves both outputs untouched; zeros could not be told
    // from outputs that had been cleared.
    uint32_t size = 7, count = 7;
    EXPECT_FALSE(card->GetFBSizeAndCountFromHW(&size, &count));
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(count, 7u);
}

TEST_F(CardTest, EnableSetsDisableTheOthers)
{
    const KDR7DeviceID model = FindModel([](KDR7DeviceID id) { return KDR7DeviceGetNumFrameStores(id) == 4; });
    ASSERT_NE(model, DEVICE_ID_NOTFOUND);
    OpenAs(model);
    // Channel 8 does not exist on a four-store model. It is passed over without failing the call,
    // and it turns up in neither of the sets read back.
    ASSERT_TRUE(card->EnableChannels({KDR7_CHANNEL1, KDR7_CHANNEL3, KDR7_CHANNEL8}, true));
    KDR7ChannelSet enabled, disabled;
    EXPECT_TRUE(card->GetEnabledChannels(enabled));
    EXPECT_TRUE(card->GetDisabledChannels(disabled));
    EXPECT_EQ(enabled, (KDR7ChannelSet{KDR7_CHANNEL1, KDR7_CHANNEL3}));
    EXPECT_EQ(disabled, (KDR7ChannelSet{KDR7_CHANNEL2, KDR7_CHANNEL4}));
    // Bit 7 disables a channel when set: 0 in channel 3's register 257 means enabled, 1 in channel
    // 2's register 5 means disabled.
    EXPECT_EQ(Field(257, 0x80, 7), 0u);
    EXPECT_EQ(Field(5, 0x80, 7), 1u);
}

TEST_F(CardTest, ModeAndLayoutBitsOfAChannel)
{
    OpenAs();
    ASSERT_TRUE(card->SetMode(KDR7ChannelSet{KDR7_CHANNEL2, KDR7_CHANNEL8}, KDR7_MODE_CAPTURE));
    EXPECT_EQ(Field(5, 1, 0), 1u);
    EXPECT_EQ(Field(396, 1, 0), 1u);
    EXPECT_FALSE(card->SetMode(KDR7ChannelSet{KDR7_CHANNEL1, KDR7_CHANNEL_INVALID}, KDR7_MODE_CAPTURE));
    EXPECT_EQ(Field(1, 1, 0), 1u) << "the valid member is still programmed";
    ASSERT_TRUE(card->SetFrameBufferQuality(KDR7_CHANNEL3, KDR7_FBQUALITY_HIGH));
    // High quality is stored in two places, bit 17 and the two-bit field at bits 25 and 26, which
    // holds 1. The getter has to turn that pair back into one quality value.
    EXPECT_EQ(Field(257, 0x20000, 17), 1u);
    EXPECT_EQ(Field(257, 0x6000000, 25), 1u);
    KDR7FrameBufferQuality q = KDR7_FBQUALITY_INVALID;
    EXPECT_TRUE(card->GetFrameBufferQuality(KDR7_CHANNEL3, q));
    EXPECT_EQ(q, KDR7_FBQUALITY_HIGH);
    ASSERT_TRUE(card->SetFrameBufferOrientation(KDR7_CHANNEL4, KDR7_FRAMEBUFFER_ORIENTATION_BOTTOMUP));
    EXPECT_EQ(Field(260, 0x400, 10), 1u);
}

TEST_F(CardTest, FlipFlopPageSwapsTheFramesAndWaitsOneVertical)
{
    OpenAs();
    // The two frame numbers differ, so a true swap can be told from one number copied over the
    // other.
    ASSERT_TRUE(card->SetPCIAccessFrame(KDR7_CHANNEL1, 4, false));
    ASSERT_TRUE(card->SetOutputFrame(KDR7_CHANNEL1, 5));
    sim->ResetCounters();
    // The flip blocks until a vertical arrives, so it has to run while the simulated clock moves.
    EXPECT_TRUE(RunWithClock([this] { return card->FlipFlopPage(KDR7_CHANNEL1); }, kFieldNs));
    // Register 3, the output frame, goes from 5 to 4, and register 2, the PCI access frame, goes
    // from 4 to 5.
    EXPECT_EQ(Peek(3), 4u);
    EXPECT_EQ(Peek(2), 5u);
    EXPECT_EQ(sim->Counters(0).waits, 1u);
}

TEST_F(CardTest, RegisterWriteModeReachesEveryFrameStoreWithOneFormat)
{
    const KDR7DeviceID model = FindModel([](KDR7DeviceID id) {
        return KDR7DeviceCanDoMultiFormat(id) && KDR7DeviceGetNumFrameStores(id) == 8;
    });
    ASSERT_NE(model, DEVICE_ID_NOTFOUND);
    OpenAs(model);
    ASSERT_TRUE(card->SetMultiFormatMode(false));
    ASSERT_TRUE(card->SetRegisterWriteMode(KDR7_REGWRITE_IMMEDIATE, KDR7_CHANNEL4));
    // Channel 4 was named, yet with one format for the whole card the mode goes into all eight
    // channels' control registers.
    for (uint32_t r : {0u, 377u, 378u, 379u, 380u, 381u, 382u, 383u})
        EXPECT_EQ(Field(r, 0x300000, 20), 2u) << "register " << r;
    ASSERT_TRUE(card->SetMultiFormatMode(true));
    ASSERT_TRUE(card->SetRegisterWriteMode(KDR7_REGWRITE_SYNCTOFRAME, KDR7_CHANNEL4));
    // With a format per channel, channel 4's register alone takes the new value. Register 378
    // still holds the 2 written in the one-format step, so this check depends on that step coming
    // first.
    EXPECT_EQ(Field(379, 0x300000, 20), 1u);
    EXPECT_EQ(Field(378, 0x300000, 20), 2u);
}

}  // namespace

namespace {

TEST_F(CardTest, MultiRasterChannelAnswersWithoutChannelRegisters)
{
    const KDR7DeviceID model = FindModel(KDR7DeviceCanDoHDMIMultiView);
    if (model == DEVICE_ID_NOTFOUND)
        GTEST_SKIP() << "no model with an HDMI multi-viewer";
    OpenAs(model);
    const auto raster = static_cast<KDR7Channel>(KDR7DeviceGetNumVideoChannels(model));
    EXPECT_FALSE(card->IsMultiRasterWidgetChannel(raster)) << "status register reads 0: no multi-raster channel";
    // A non-zero status makes the raster channel exist, so this must come before the calls that
    // address it.
    Poke(5959, 1);
    ASSERT_TRUE(card->IsMultiRasterWidgetChannel(raster));
    EXPECT_FALSE(card->IsMultiRasterWidgetChannel(KDR7_CHANNEL1));
    // Reset here so that the zero write count further down covers the mode, format and grouping
    // calls, whether they succeed or are refused.
    sim->ResetCounters();
    EXPECT_TRUE(card->SetMode(raster, KDR7_MODE_CAPTURE));
    EXPECT_FALSE(card->SetMode(raster, KDR7_MODE_DISPLAY));
    EXPECT_TRUE(card->SetFrameBufferFormat(raster, KDR7_FBF_8BIT_YCBCR));
    EXPECT_FALSE(card->SetFrameBufferFormat(raster, KDR7_FBF_10BIT_YCBCR));
    // The grouping setters answer with the value asked for; quad-quad has no
    // group there, on or off.
    EXPECT_TRUE(card->Set4kSquaresEnable(true, raster));
    EXPECT_FALSE(card->Set4kSquaresEnable(false, raster));
    if (KDR7DeviceCanDo8KVideo(model)) {
        EXPECT_FALSE(card->SetQuadQuadFrameEnable(true, raster));
        EXPECT_FALSE(card->SetQuadQuadFrameEnable(false, raster));
    }
    EXPECT_EQ(sim->Counters(0).registerWrites, 0u);
    KDR7FrameGeometry geometry = KDR7_FG_INVALID;
    EXPECT_TRUE(card->GetFrameGeometry(geometry, raster));
    EXPECT_EQ(geometry, KDR7_FG_4x1920x1080);
    ASSERT_TRUE(card->SetInputFrame(raster, 0x12));
    // The input frame sits in bits 8 to 15, so frame 0x12 is stored as 0x1200.
    EXPECT_EQ(Field(5956, 0xFF00, 8), 0x12u);
    ASSERT_TRUE(card->EnableChannel(raster));
    EXPECT_EQ(Field(5956, 0x100000, 20), 1u);
    bool enabled = true;
    EXPECT_TRUE(card->IsChannelEnabled(raster, enabled));
    EXPECT_FALSE(enabled) << "the bypass reads back from the status registers 5952-5955";
    // Bit 24 in one of the four status registers is enough for the channel to read as enabled.
    Poke(5954, 1u << 24);
    EXPECT_TRUE(card->IsChannelEnabled(raster, enabled));
    EXPECT_TRUE(enabled);
}

}  // namespace

namespace {

TEST_F(CardTest, QuadGeometryQuadruplesTheHardwareFrameSize)
{
    const KDR7DeviceID model = FindModel([](KDR7DeviceID id) {
        return KDR7DeviceSoftwareCanChangeFrameBufferSize(id) && KDR7DeviceCanDo4KVideo(id);
    });
    if (model == DEVICE_ID_NOTFOUND)
        GTEST_SKIP() << "no 4K model that lets software size its frame buffers";
    OpenAs(model);
    card->SetMultiFormatMode(false);
    // The size is fixed before the video format, so the later geometry change has to work on a
    // size that software already chose.
    ASSERT_TRUE(card->SetFrameBufferSize(KDR7_FRAMESIZE_4MB));
    ASSERT_TRUE(card->SetVideoFormat(KDR7_FORMAT_4x1920x1080p_2500));
    KDR7FrameGeometry geometry = KDR7_FG_INVALID;
    ASSERT_TRUE(card->GetFrameGeometry(geometry));
    ASSERT_EQ(geometry, KDR7_FG_4x1920x1080);
    uint32_t size = 0, count = 0;
    EXPECT_TRUE(card->GetFBSizeAndCountFromHW(&size, &count));
    // Four quarters of 4 MB make one 16 MB frame, 0x1000000 bytes.
    EXPECT_EQ(size, 0x1000000u);
    // 4 MB buffers double the model's default count, and each quad frame uses four of them: a
    // default of 32 gives 64 buffers and so 16 quad frames.
    EXPECT_EQ(count, 2 * KDR7DeviceGetNumberFrameBuffers(model) / 4);
    EXPECT_EQ(card->GetFrameBufferSize(), 0x1000000u) << "the geometry change refreshed the cache";
}

}  // namespace
