// Captions of the card channel object: enabled on DeviceKdr7 (the engines keep
// them off) and checked against the simulated inputs' caption script, and
// through the object's own anc buffers from insertion to extraction.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "ancillarydata_cea608.h"
#include "ancillarydata_cea708.h"
#include "ancillarylist.h"
#include "enginedatavideoimage.h"
#include "enginedevicekdr7.h"
#include "kdr7captiondecoder708.h"
#include "kdr7simcaptions.h"
#include "kdr7simtestapi.h"
#include "streamsdataancillary.h"
#include "streamsdatablip.h"
#include "streamsdatacontrol.h"
#include "streamsdatadevice.h"
#include "streamsdataframe.h"
#include "system/zuktime.h"
#include "videoformatkdr7.h"
#include "zukrequire.h"

namespace {

std::unique_ptr<StreamsDataFrame> makeFrame(long id)
{
    auto frame = std::make_unique<StreamsDataFrame>();
    frame->AddData(new EngineDataVideoImage, false);
    frame->AddData(new StreamsDataBlip, false);
    frame->AddData(new StreamsDataAncillary, false);
    frame->SetFrameId(id);
    return frame;
}

StreamsDataAncillary* captionOf(StreamsDataFrame& frame)
{
    for (unsigned i = 0; i < frame.QueryDataCount(); ++i)
        if (auto* a = dynamic_cast<StreamsDataAncillary*>(frame.QueryData(i)))
            return a;
    return nullptr;
}

ZUK_VideoFormat toZuk(KDR7VideoFormat f) { return ZUKVideoFormatKdr7(f).Query(); }

class DeviceCaptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim = KDR7SimGetTestAPI();
        ZUK_TEST_REQUIRE(sim != nullptr, zuktest::kNoSimulatedCards);
        sim->ResetAll();
    }
    void TearDown() override
    {
        if (sim)
            sim->ResetAll();
    }
    // A channel opened for capture or for playout of a format, captions on.
    static void openCapture(DeviceKdr7& d)
    {
        ASSERT_EQ(d.Open(), 0);
        d.mode = Engine::kFourChannels;
        d.setDirection(kDirectionCapture);
        ASSERT_EQ(d.initForStreaming(), 0);
        d.captionsEnabled = true;
    }
    static void openPlayout(DeviceKdr7& d, KDR7VideoFormat format)
    {
        ASSERT_EQ(d.Open(), 0);
        d.mode = Engine::kFourChannels;
        d.setDirection(kDirectionPlayout);
        d.setVideoFormat(toZuk(format));
        d.setPixelFormat(ZUK_PixelFormat(2));
        ASSERT_EQ(d.initForStreaming(), 0);
        d.captionsEnabled = true;
    }
    KDR7SimTestAPI* sim = nullptr;
};

}  // namespace

// HD capture with captions on: each frame's CDP comes out whole in the
// record's 708 bytes and its CC1 pair in the record's 608 data; the pair is
// the one the simulated input sent with that frame (named by the CDP's
// sequence counter).
TEST_F(DeviceCaptions, HdCaptureExtractsTheInputsCaptions)
{
    sim->SetInputSignal(0, 2, KDR7_FORMAT_1080p_2997);
    DeviceKdr7 d(0, KDR7_CHANNEL2);
    ASSERT_NO_FATAL_FAILURE(openCapture(d));
    auto frame = makeFrame(1);
    ASSERT_EQ(d.prepareInputFrame(*frame), 0);
    StreamsDataAncillary* caption = captionOf(*frame);
    int withCaptions = 0;
    for (int i = 0; i < 40 && withCaptions < 4; ++i) {
        d.waitForVerticalInterrupt();
        d.resetInputFrame(*frame);
        if (d.readFrame(*frame, i, false, false, false) != 0)
            continue;
        if (caption->QueryInt64(EngineCaptionKey::kFound) == 0) {
            EXPECT_EQ(caption->QueryInt64(StreamsDataAncillary::kType708Size), 0);
            continue;
        }
        ++withCaptions;
        const long n = caption->QueryInt64(StreamsDataAncillary::kType708Size);
        ASSERT_GT(n, 10);
        const auto* cdp = static_cast<const uint8_t*>(caption->QueryPointer(StreamsDataAncillary::kType708Address));
        ASSERT_NE(cdp, nullptr);
        EXPECT_EQ(cdp[0], 0x96);
        EXPECT_EQ(cdp[1], 0x69);
        EXPECT_EQ(cdp[2], n);
        const uint64_t seq = uint64_t(cdp[5]) << 8 | cdp[6];
        const auto pair = kdr7sim::CaptionPair(0, 2, seq);
        CaptionData data;
        caption->Query608CaptionData(&data);
        EXPECT_TRUE(data.f1Present);
        EXPECT_EQ(data.f1Byte1, pair.first) << "frame " << seq;
        EXPECT_EQ(data.f1Byte2, pair.second) << "frame " << seq;
        EXPECT_FALSE(data.f2Present);
    }
    EXPECT_GE(withCaptions, 4) << "the simulated input delivered no caption anc";

    // Captions off again: the record says none and carries no bytes.
    d.captionsEnabled = false;
    d.waitForVerticalInterrupt();
    d.resetInputFrame(*frame);
    d.readFrame(*frame, 0, false, false, false);
    EXPECT_EQ(caption->QueryInt64(EngineCaptionKey::kFound), 0);
    EXPECT_EQ(caption->QueryInt64(StreamsDataAncillary::kType708Size), 0);
}

// SDI to NDI to SDI: the captions captured from the simulated input (608 pairs
// in CDPs) are played out on another channel from their 608 pairs alone; the
// CDPs that go out carry the same pairs, and their CEA-708 service 1 carries
// the same text.
TEST_F(DeviceCaptions, CapturedCaptionsPlayOutAsCdpsWithTheSameText)
{
    sim->SetInputSignal(0, 2, KDR7_FORMAT_1080p_2997);
    DeviceKdr7 in(0, KDR7_CHANNEL2);
    ASSERT_NO_FATAL_FAILURE(openCapture(in));
    auto captured = makeFrame(1);
    ASSERT_EQ(in.prepareInputFrame(*captured), 0);
    std::vector<CaptionData> pairs;
    for (int i = 0; i < 80 && pairs.size() < 40; ++i) {
        in.waitForVerticalInterrupt();
        in.resetInputFrame(*captured);
        if (in.readFrame(*captured, i, false, false, false) != 0 || captionOf(*captured)->QueryInt64(EngineCaptionKey::kFound) == 0)
            continue;
        CaptionData data;
        captionOf(*captured)->Query608CaptionData(&data);
        pairs.push_back(data);
    }
    ASSERT_GE(pairs.size(), 16u) << "the simulated input delivered too few captions";

    DeviceKdr7 out(0, KDR7_CHANNEL3);
    ASSERT_NO_FATAL_FAILURE(openPlayout(out, KDR7_FORMAT_1080p_2997));
    auto played = makeFrame(2);
    ASSERT_EQ(out.prepareOutputFrame(*played, toZuk(KDR7_FORMAT_1080p_2997), ZUK_PixelFormat(2)), 0);
    CKDR7CaptionDecoder708Ptr viewer;
    ASSERT_TRUE(CKDR7CaptionDecoder708::Create(viewer));
    std::string sent, received;
    for (const CaptionData& pair : pairs) {
        captionOf(*played)->Set608CaptionData(&pair);
        captionOf(*played)->SetType(StreamsDataAncillary::kType708Size, 0L);
        // The ring takes one frame per vertical interrupt: wait for room.
        int written = 7;
        for (int attempt = 0; attempt < 50 && written == 7; ++attempt) {
            out.waitForVerticalInterrupt();
            written = out.writeFrame(*played);
        }
        ASSERT_EQ(written, 0);
        ZUKAncillaryList list;
        list.AddReceivedAncillaryData(static_cast<const u8*>(out.ancField1()), DeviceKdr7::kAncBytes, 0);
        list.ParseAllAncillaryData();
        ZUKAncillaryData* cdp = list.GetAncillaryDataWithType(ZUKAncDataType_Cea708, 0);
        ASSERT_NE(cdp, nullptr);
        ASSERT_TRUE(viewer->SetSMPTE334AncData(cdp->GetPayloadData(), cdp->GetDC()));
        ASSERT_TRUE(viewer->ParseSMPTE334AncPacket());
        const CaptionData back = viewer->GetCC608CaptionData();
        EXPECT_EQ(back.f1Byte1, pair.f1Byte1);
        EXPECT_EQ(back.f1Byte2, pair.f1Byte2);
        for (uint8_t b : {pair.f1Byte1, pair.f1Byte2})
            if ((b & 0x7F) >= 0x20 && (pair.f1Byte1 & 0x7F) >= 0x20)
                sent += char(b & 0x7F);
        std::vector<uint8_t> block;
        while (viewer->GetNextServiceBlockDataFromQueue(1, block))
            if (block.size() == 1 && block[0] >= 0x20 && block[0] < 0x7F)
                received += char(block[0]);
    }
    EXPECT_FALSE(sent.empty());
    EXPECT_EQ(sent, received);
}

// HD playout: a record with only a 608 pair goes out as a CDP (708 packet on
// line 9) and a 608 VANC packet on line 10; the object's own field-1 buffer
// reads back to the same pair.
TEST_F(DeviceCaptions, HdPlayoutInsertsWhatCaptureExtracts)
{
    DeviceKdr7 d(0, KDR7_CHANNEL3);
    ASSERT_NO_FATAL_FAILURE(openPlayout(d, KDR7_FORMAT_1080i_5994));
    auto frame = makeFrame(7);
    ASSERT_EQ(d.prepareOutputFrame(*frame, toZuk(KDR7_FORMAT_1080i_5994), ZUK_PixelFormat(2)), 0);
    StreamsDataAncillary* caption = captionOf(*frame);
    const CaptionData sent(0x94, 0x2C);
    caption->Set608CaptionData(&sent);
    caption->SetType(StreamsDataAncillary::kType708Size, 0L);
    ASSERT_EQ(d.writeFrame(*frame), 0);

    ZUKAncillaryList list;
    list.AddReceivedAncillaryData(static_cast<const u8*>(d.ancField1()), DeviceKdr7::kAncBytes, 0);
    list.ParseAllAncillaryData();
    ZUKAncillaryData* cea708 = list.GetAncillaryDataWithType(ZUKAncDataType_Cea708, 0);
    ASSERT_NE(cea708, nullptr);
    EXPECT_EQ(cea708->GetLocationLineNumber(), 9);
    ZUKAncillaryData* vanc = list.GetAncillaryDataWithType(ZUKAncDataType_Cea608_Vanc, 0);
    ASSERT_NE(vanc, nullptr);
    EXPECT_EQ(vanc->GetLocationLineNumber(), 10);

    StreamsDataAncillary back;
    EXPECT_TRUE(d.extract708Data(d.ancField1(), DeviceKdr7::kAncBytes, &back));
    CaptionData got;
    back.Query608CaptionData(&got);
    EXPECT_EQ(got, sent);
    EXPECT_EQ(back.QueryInt64(StreamsDataAncillary::kType708Size), long(cea708->GetDC()));

    // A 300-byte block is no CDP: the record's 608 data still goes out.
    caption->SetType(StreamsDataAncillary::kType708Size, 300L);
    memset(caption->QueryPointer(StreamsDataAncillary::kType708Address), 0x5A, 300);
    static_cast<uint8_t*>(caption->QueryPointer(StreamsDataAncillary::kType708Address))[0] = 0x96;
    static_cast<uint8_t*>(caption->QueryPointer(StreamsDataAncillary::kType708Address))[1] = 0x69;
    ASSERT_EQ(d.writeFrame(*frame), 0);
    ZUKAncillaryList second;
    second.AddReceivedAncillaryData(static_cast<const u8*>(d.ancField1()), DeviceKdr7::kAncBytes, 0);
    second.ParseAllAncillaryData();
    ASSERT_NE(second.GetAncillaryDataWithType(ZUKAncDataType_Cea608_Vanc, 0), nullptr);
}

// SD playout: the pair becomes a line-21 packet, and SD extraction finds it,
// with a CDP of the same pair in the record's 708 bytes.
TEST_F(DeviceCaptions, SdPlayoutLine21RoundTrip)
{
    DeviceKdr7 d(0, KDR7_CHANNEL4);
    ASSERT_NO_FATAL_FAILURE(openPlayout(d, KDR7_FORMAT_525_5994));
    auto frame = makeFrame(3);
    ASSERT_EQ(d.prepareOutputFrame(*frame, toZuk(KDR7_FORMAT_525_5994), ZUK_PixelFormat(2)), 0);
    StreamsDataAncillary* caption = captionOf(*frame);
    const CaptionData sent(0x91, 0x20);
    caption->Set608CaptionData(&sent);
    ASSERT_EQ(d.writeFrame(*frame), 0);

    StreamsDataAncillary back;
    ASSERT_TRUE(d.extract608Data(toZuk(KDR7_FORMAT_525_5994), d.ancField1(), DeviceKdr7::kAncBytes, &back));
    CaptionData got;
    back.Query608CaptionData(&got);
    EXPECT_TRUE(got.f1Present);
    const long n = back.QueryInt64(StreamsDataAncillary::kType708Size);
    ASSERT_GT(n, 0);
    CaptionData fromCdp(0xFF, 0xFF, 0xFF, 0xFF);
    EXPECT_TRUE(d.copy708To608(back.QueryPointer(StreamsDataAncillary::kType708Address), size_t(n), fromCdp));
    EXPECT_EQ(fromCdp.f1Byte1, got.f1Byte1);
    EXPECT_EQ(fromCdp.f1Byte2, got.f1Byte2);
}

TEST(DeviceCaptionCodec, PackCdpAndNothingExtracted)
{
    // Data count 0: nothing written, size 0.
    const uint16_t empty[] = {0x000, 0x3FF, 0x3FF, 0x161, 0x101, 0x000, 0x0C2};
    uint8_t out[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    size_t size = sizeof(out);
    EXPECT_FALSE(DeviceKdr7::packCdp(empty, sizeof(empty), out, size));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(out[0], 1);
    // Too small a capacity: false and nothing written.
    const uint16_t three[] = {0x000, 0x3FF, 0x3FF, 0x161, 0x101, 0x003, 0x196, 0x169, 0x103, 0x000};
    size = 2;
    EXPECT_FALSE(DeviceKdr7::packCdp(three, sizeof(three), out, size));
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(out[0], 1);
    size = 3;
    EXPECT_TRUE(DeviceKdr7::packCdp(three, sizeof(three), out, size));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(out[0], 0x96);
    EXPECT_EQ(out[2], 0x03);

    // Buffers without caption packets: false, and the record keeps no bytes.
    DeviceKdr7 d(-1, KDR7_CHANNEL1);
    uint8_t anc[64] = {};
    StreamsDataAncillary record;
    EXPECT_FALSE(d.extract708Data(anc, sizeof(anc), &record));
    EXPECT_FALSE(d.extract608Data(toZuk(KDR7_FORMAT_525_5994), anc, sizeof(anc), &record));
    EXPECT_EQ(record.QueryInt64(StreamsDataAncillary::kType708Size), 0);

    // An absent pair makes no CDP.
    CaptionData none(0xFF, 0xFF, 0xFF, 0xFF);
    size = 64;
    EXPECT_FALSE(d.copy608To708(toZuk(KDR7_FORMAT_1080i_5994), none, anc, size));
    EXPECT_EQ(size, 64u);
}

// A capture thread moves frames while other threads pause, resume, flush and
// query the channel; the object is closed and destroyed after the thread ends.
TEST_F(DeviceCaptions, ControlWritesAndQueriesWhileTheTransferThreadRuns)
{
    sim->SetInputSignal(0, 1, KDR7_FORMAT_720p_5994);
    auto d = std::make_unique<DeviceKdr7>(0, KDR7_CHANNEL1);
    ASSERT_EQ(d->Open(), 0);
    d->mode = Engine::kFourChannels;
    d->setDirection(kDirectionCapture);
    ASSERT_EQ(d->initForStreaming(), 0);
    d->captionsEnabled = true;
    auto frame = makeFrame(11);
    ASSERT_EQ(d->prepareInputFrame(*frame), 0);
    std::atomic<bool> run{true};
    std::atomic<int> moved{0};
    std::thread transfer([&] {
        while (run) {
            d->waitForVerticalInterrupt();
            d->resetInputFrame(*frame);
            if (d->readFrame(*frame, moved, false, false, false) == 0)
                ++moved;
        }
    });
    std::thread monitor([&] {
        StreamsDataDevice device;
        StreamsData stamp;
        stamp.SetId("StreamsDataStamp");
        while (run) {
            EXPECT_EQ(d->Query(device), 0);
            EXPECT_EQ(d->Query(stamp), 0);
            d->getOutputInterruptCount();
        }
    });
    for (long command : {EngineCommand::kPause, EngineCommand::kResume, EngineCommand::kFlush, EngineCommand::kPause,
                          EngineCommand::kResume}) {
        StreamsDataControl control(EngineCommand::kKeyCommand, command);
        EXPECT_EQ(d->Write(control), 0) << command;
    }
    for (int i = 0; i < 200 && moved < 3; ++i)
        ZUKTime::Sleep(5);
    run = false;
    transfer.join();
    monitor.join();
    EXPECT_GE(moved.load(), 3);
    // Stop, then flush: the flush of a stopped ring may be refused (7); the
    // ring stops either way.
    StreamsDataControl stop(EngineCommand::kKeyCommand, EngineCommand::kStop);
    const int stopped = d->Write(stop);
    EXPECT_TRUE(stopped == 0 || stopped == 7) << stopped;
    EXPECT_NE(sim->RingState(0, uint32_t(DeviceKdr7::getCrossPt(KDR7_CHANNEL1, true))),
              uint32_t(KDR7_VIREROROVERUZSTATE_RUNNING));
    EXPECT_EQ(d->Close(), 0);
    d.reset();
}
