// The SMPTE 2110 anc converter of the anc library, installed into the card
// class and driven through CKDR7Card's S2110DeviceAnc* operations on the
// simulated card: card anc buffers -> RTP payloads -> card anc buffers.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <map>
#include <memory>

#include "ancillarydata_cea608.h"
#include "ancillarydata_rtpheaders.h"
#include "ancillarydata_s2110card.h"
#include "ancillarydata_timecode.h"
#include "ancillarylist.h"
#include "kdr7card.h"
#include "kdr7cardanc2110.h"
#include "kdr7rp188.h"
#include "kdr7simtestapi.h"
#include "system/zukdebugcapture.h"
#include "kdr7utils.h"

namespace {

constexpr uint32_t kVPID = 0x89CA0001;  // an SMPTE 352 1080p59.94 VPID, link A
constexpr uint32_t kSDIIn1Status = 2048;  // bit 20: VPID A valid, bit 21: VPID B valid

class S2110Card : public ::testing::Test {
   protected:
    void SetUp() override
    {
        card.reset(new CKDR7Card(0, ""));
        ASSERT_TRUE(card->IsOpen()) << "the simulated cards are not loaded (ZUK_KDR7_SIMULATOR)";
        ASSERT_TRUE(card->SetVideoFormat(KDR7_FORMAT_1080i_5994, false, false, KDR7_CHANNEL1));
        ASSERT_TRUE(ZUKAncInstallS2110Converter());
    }
    void TearDown() override
    {
        ZUKAncRemoveS2110Converter();
        card.reset();
    }

    // One frame's packets in the card's anc-buffer format: CEA-608 on both
    // fields and an ATC VITC1 timecode.
    static void CardBuffers(KDR7Buffer& f1, KDR7Buffer& f2, bool withTimecode)
    {
        ZUKAncillaryData_Cea608_Vanc cc1, cc2;
        cc1.SetCEA608Bytes(0x94, 0x2C);
        cc1.SetLocationLineNumber(12);
        cc2.SetCEA608Bytes(0x15, 0x2F);
        cc2.SetLocationLineNumber(575);
        ZUKAncillaryList list;
        list.AddAncillaryData(cc1);
        list.AddAncillaryData(cc2);
        if (withTimecode) {
            ZUKAncillaryData_Timecode_ATC atc;
            atc.SetTime(kTCFormat30fps, 10, 20, 30, 15);
            atc.SetDBB1PayloadType(ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_VITC1);
            atc.SetLocationLineNumber(11);
            atc.GeneratePayloadData();
            list.AddAncillaryData(atc);
        }
        ASSERT_TRUE(f1.Allocate(4096) && f2.Allocate(4096));
        ASSERT_EQ(ZUK_STATUS_SUCCESS, list.GetTransmitData(f1, f2, false, 563));
    }

    static void ExpectCaptions(const ZUKAncillaryList& list)
    {
        ASSERT_EQ(2u, list.CountAncillaryDataWithType(ZUKAncDataType_Cea608_Vanc));
        for (u32 i = 0; i < 2; ++i) {
            auto* cc = dynamic_cast<ZUKAncillaryData_Cea608*>(list.GetAncillaryDataWithType(ZUKAncDataType_Cea608_Vanc, i));
            ASSERT_NE(nullptr, cc);
            u8 b1 = 0, b2 = 0;
            bool got = false;
            cc->GetCEA608Bytes(b1, b2, got);
            EXPECT_TRUE(got);
            const bool field2 = cc->GetLocationLineNumber() >= 563;
            EXPECT_EQ(field2 ? 0x15 : 0x94, b1);
            EXPECT_EQ(field2 ? 0x2F : 0x2C, b2);
        }
    }

    std::unique_ptr<CKDR7Card> card;
};

TEST_F(S2110Card, WithoutTheConverterTheCardRefuses)
{
    KDR7Buffer f1, f2;
    CardBuffers(f1, f2, false);
    ZUKAncRemoveS2110Converter();
    VIREROROVERUZ_TRANSFER x;
    EXPECT_FALSE(card->S2110DeviceAncToBuffers(KDR7_CHANNEL1, f1, f2));
    EXPECT_FALSE(card->S2110DeviceAncFromBuffers(KDR7_CHANNEL1, f1, f2));
    EXPECT_FALSE(card->S2110DeviceAncToXferBuffers(KDR7_CHANNEL1, x));
    EXPECT_FALSE(card->S2110DeviceAncFromXferBuffers(KDR7_CHANNEL1, x));
    EXPECT_EQ(0xFF, static_cast<const u8*>(f1.GetHostPointer())[0]);  // untouched
    EXPECT_TRUE(ZUKAncInstallS2110Converter());
    EXPECT_TRUE(card->S2110DeviceAncToBuffers(KDR7_CHANNEL1, f1, f2));
}

// A playout frame in the card's format becomes RTP payloads with the output
// VPID added; the capture side turns them back, hands the VPID to the input
// registers and the ATC timecode to the frame stamp.
TEST_F(S2110Card, TransferRoundTripCarriesCaptionsTimecodeAndVPID)
{
    ASSERT_TRUE(card->SetSDIOutVPID(kVPID, 0, 0));
    VIREROROVERUZ_TRANSFER x;
    CardBuffers(x.acANCBuffer, x.acANCField2Buffer, true);
    ASSERT_TRUE(card->S2110DeviceAncToXferBuffers(KDR7_CHANNEL1, x));
    EXPECT_TRUE(ZUKRTPAncPayloadHeader::BufferStartsWithRTPHeader(x.acANCBuffer));
    EXPECT_TRUE(ZUKRTPAncPayloadHeader::BufferStartsWithRTPHeader(x.acANCField2Buffer));

    ZUKAncillaryList rtp;
    ASSERT_EQ(ZUK_STATUS_SUCCESS, ZUKAncillaryList::SetFromDeviceAncBuffers(x.acANCBuffer, x.acANCField2Buffer, rtp));
    EXPECT_EQ(2u, rtp.CountAncillaryDataWithID(0x41, 0x01));  // VPID A on lines 10 and 572
    EXPECT_EQ(1u, rtp.CountAncillaryDataWithType(ZUKAncDataType_Timecode_ATC));  // the caller's, no other

    ASSERT_TRUE(card->WriteRegister(kSDIIn1Status, 0));
    ASSERT_TRUE(card->S2110DeviceAncFromXferBuffers(KDR7_CHANNEL1, x));
    EXPECT_FALSE(ZUKRTPAncPayloadHeader::BufferStartsWithRTPHeader(x.acANCBuffer));
    EXPECT_TRUE(ZUKAncillaryList::BufferHasVURUData(x.acANCBuffer));

    ZUKAncillaryList back;
    ASSERT_EQ(ZUK_STATUS_SUCCESS, ZUKAncillaryList::SetFromDeviceAncBuffers(x.acANCBuffer, x.acANCField2Buffer, back));
    ASSERT_EQ(ZUK_STATUS_SUCCESS, back.ParseAllAncillaryData());
    ExpectCaptions(back);
    auto* atc = dynamic_cast<ZUKAncillaryData_Timecode_ATC*>(back.GetAncillaryDataWithType(ZUKAncDataType_Timecode_ATC));
    ASSERT_NE(nullptr, atc);
    EXPECT_EQ("10:20:30:15", atc->TimecodeString());

    // Link A's VPID arrived, link B's did not.
    uint32_t status = 0;
    ASSERT_TRUE(card->ReadRegister(kSDIIn1Status, status));
    EXPECT_EQ(1u << 20, status & (3u << 20));

    std::map<KDR7TCIndex, KDR7_RP188> stamped;
    ASSERT_TRUE(x.acTransferStatus.acFrameStamp.GetInputTimeCodes(stamped, KDR7_CHANNEL1, true));
    const KDR7TCIndex vitc1 = KDR7ChannelToTimecodeIndex(KDR7_CHANNEL1, false, false);
    ASSERT_EQ(1u, stamped.count(vitc1));
    std::string text;
    ASSERT_TRUE(CRP188(stamped[vitc1]).GetRP188Str(text));
    EXPECT_EQ("10:20:30:15", text.substr(0, 11));
}

// Without a timecode packet the output timecode array supplies one ATC
// packet per SDI timecode slot of the spigot; the analog LTC slot never.
TEST_F(S2110Card, OutputTimecodesBecomeATCPackets)
{
    ASSERT_TRUE(card->SetSDIOutVPID(0, 0, 0));
    VIREROROVERUZ_TRANSFER x;
    CardBuffers(x.acANCBuffer, x.acANCField2Buffer, false);
    const KDR7_RP188 tc(0, 0x00010203, 0x00010000);
    ASSERT_TRUE(x.SetOutputTimeCode(tc, KDR7ChannelToTimecodeIndex(KDR7_CHANNEL1, false, false)));
    ASSERT_TRUE(x.SetOutputTimeCode(tc, KDR7_TCINDEX_LTC1));
    ASSERT_TRUE(card->S2110DeviceAncToXferBuffers(KDR7_CHANNEL1, x));
    ZUKAncillaryList rtp;
    ASSERT_EQ(ZUK_STATUS_SUCCESS, ZUKAncillaryList::SetFromDeviceAncBuffers(x.acANCBuffer, x.acANCField2Buffer, rtp));
    EXPECT_EQ(0u, rtp.CountAncillaryDataWithID(0x41, 0x01));  // a VPID of 0 is not sent
    ASSERT_EQ(1u, rtp.CountAncillaryDataWithType(ZUKAncDataType_Timecode_ATC));
    ExpectCaptions(rtp);
}

// The anc DMA's conversion: the given buffers keep their RTP payloads, the
// timecode goes to the channel's RP 188 registers.
TEST_F(S2110Card, PlainBuffersRoundTripLeavesCapturedBuffersAlone)
{
    KDR7Buffer f1, f2;
    CardBuffers(f1, f2, true);
    ASSERT_TRUE(card->S2110DeviceAncToBuffers(KDR7_CHANNEL1, f1, f2));
    ASSERT_TRUE(ZUKRTPAncPayloadHeader::BufferStartsWithRTPHeader(f1));
    std::vector<uint8_t> before(static_cast<const uint8_t*>(f1.GetHostPointer()),
                                static_cast<const uint8_t*>(f1.GetHostPointer()) + f1.GetByteCount());
    ASSERT_TRUE(card->S2110DeviceAncFromBuffers(KDR7_CHANNEL1, f1, f2));
    EXPECT_EQ(0, std::memcmp(before.data(), f1.GetHostPointer(), before.size()));
    KDR7_RP188 rp;
    ASSERT_TRUE(card->GetRP188Data(KDR7_CHANNEL1, rp));
    std::string text;
    ASSERT_TRUE(CRP188(rp).GetRP188Str(text));
    EXPECT_EQ("10:20:30:15", text.substr(0, 11));

    ZUKAncillaryList rtp;
    ASSERT_EQ(ZUK_STATUS_SUCCESS, ZUKAncillaryList::SetFromDeviceAncBuffers(f1, f2, rtp));
    ASSERT_EQ(ZUK_STATUS_SUCCESS, rtp.ParseAllAncillaryData());
    ExpectCaptions(rtp);
}

// On the QoIP 2110 models each field's anc buffer is its RTP region followed
// by a monitor region that carries the same packets in the card's format.
// Offsets from the frame's end: F1 0x4000, F1 monitor 0x3000, F2 0x2000, F2
// monitor 0x1000, so every part is 4096 bytes and a buffer is 8192.
class QoIP2110Card : public S2110Card {
   protected:
    void SetUp() override
    {
        sim = KDR7SimGetTestAPI();
        ASSERT_NE(sim, nullptr) << "the simulated cards are not loaded (ZUK_KDR7_SIMULATOR)";
        sim->ResetAll();
        sim->SetBoardID(0, DEVICE_ID_QOIP_2110);
        S2110Card::SetUp();
        ASSERT_EQ(card->GetDeviceID(), DEVICE_ID_QOIP_2110);
        const uint32_t offsets[4][2] = {{10392, 0x4000}, {10389, 0x3000}, {10393, 0x2000}, {10390, 0x1000}};
        for (const auto& o : offsets)
            ASSERT_TRUE(card->WriteRegister(o[0], o[1]));
        uint32_t m2 = 0;
        ASSERT_TRUE(card->GetAncRegionOffsetFromBottom(m2, KDR7_AncRgn_MonField2));
        ASSERT_EQ(m2, 0x1000u);
    }
    void TearDown() override
    {
        S2110Card::TearDown();
        if (sim)
            sim->ResetAll();
    }
    static constexpr uint32_t kPart = 4096;
    static void Grow(KDR7Buffer& b)
    {
        KDR7Buffer grown(2 * kPart);
        std::memcpy(grown.GetHostPointer(), b.GetHostPointer(), std::min<uint32_t>(b.GetByteCount(), kPart));
        b = grown;
    }
    static KDR7Buffer Monitor(KDR7Buffer& b)
    {
        return KDR7Buffer(static_cast<u8*>(b.GetHostPointer()) + kPart, kPart);
    }
    static KDR7Buffer Rtp(KDR7Buffer& b) { return KDR7Buffer(b.GetHostPointer(), kPart); }
    KDR7SimTestAPI* sim = nullptr;
};

TEST_F(QoIP2110Card, MonitorCopiesOfAPlayoutFrame)
{
    struct Row {
        const char* what;
        bool callerGivesRTP;  // else the card's own format
        uint32_t vpid;
    };
    const Row rows[] = {
        {"card format in: RTP regions encoded, monitor regions the caller's bytes", false, kVPID},
        {"RTP in: monitor regions written in the card's format, RTP kept", true, 0},
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(card->SetSDIOutVPID(r.vpid, 0, 0));
        VIREROROVERUZ_TRANSFER x;
        CardBuffers(x.acANCBuffer, x.acANCField2Buffer, true);
        if (r.callerGivesRTP) {
            ZUKAncillaryList list;
            ASSERT_EQ(ZUK_STATUS_SUCCESS,
                      ZUKAncillaryList::SetFromDeviceAncBuffers(x.acANCBuffer, x.acANCField2Buffer, list));
            KDR7Buffer r1(kPart), r2(kPart);
            ASSERT_EQ(ZUK_STATUS_SUCCESS, list.GetIPTransmitData(r1, r2, false, 563));
            x.acANCBuffer = r1;
            x.acANCField2Buffer = r2;
        }
        Grow(x.acANCBuffer);
        Grow(x.acANCField2Buffer);
        const std::vector<uint8_t> given1(static_cast<const uint8_t*>(x.acANCBuffer.GetHostPointer()),
                                          static_cast<const uint8_t*>(x.acANCBuffer.GetHostPointer()) + kPart);
        ASSERT_TRUE(card->S2110DeviceAncToXferBuffers(KDR7_CHANNEL1, x)) << r.what;

        KDR7Buffer rtp1 = Rtp(x.acANCBuffer), rtp2 = Rtp(x.acANCField2Buffer);
        EXPECT_TRUE(ZUKRTPAncPayloadHeader::BufferStartsWithRTPHeader(rtp1)) << r.what;
        EXPECT_TRUE(ZUKRTPAncPayloadHeader::BufferStartsWithRTPHeader(rtp2)) << r.what;
        ZUKAncillaryList rtp;
        ASSERT_EQ(ZUK_STATUS_SUCCESS, ZUKAncillaryList::SetFromDeviceAncBuffers(rtp1, rtp2, rtp)) << r.what;
        ASSERT_EQ(ZUK_STATUS_SUCCESS, rtp.ParseAllAncillaryData());
        ExpectCaptions(rtp);
        EXPECT_EQ(r.vpid ? 2u : 0u, rtp.CountAncillaryDataWithID(0x41, 0x01)) << r.what;

        KDR7Buffer mon1 = Monitor(x.acANCBuffer), mon2 = Monitor(x.acANCField2Buffer);
        EXPECT_FALSE(ZUKRTPAncPayloadHeader::BufferStartsWithRTPHeader(mon1)) << r.what;
        EXPECT_TRUE(ZUKAncillaryList::BufferHasVURUData(mon1)) << r.what;
        if (!r.callerGivesRTP) {
            EXPECT_EQ(0, std::memcmp(given1.data(), mon1.GetHostPointer(), kPart)) << r.what;
        }
        ZUKAncillaryList monitor;
        ASSERT_EQ(ZUK_STATUS_SUCCESS, ZUKAncillaryList::SetFromDeviceAncBuffers(mon1, mon2, monitor)) << r.what;
        ASSERT_EQ(ZUK_STATUS_SUCCESS, monitor.ParseAllAncillaryData());
        ExpectCaptions(monitor);
        EXPECT_EQ(1u, monitor.CountAncillaryDataWithType(ZUKAncDataType_Timecode_ATC)) << r.what;
    }
}

// The converter's messages: the diagnostics only while their group is on,
// the receive side's two failures always.
// Monitor regions out of their order: the transfer warns with the four
// offsets, sizes nothing and still hands the frame, with the anc buffers the
// caller gave, to the driver.
TEST_F(QoIP2110Card, DisorderedRegionsWarnAndTheFrameStillGoesOut)
{
    ASSERT_TRUE(card->WriteRegister(10389, 0x5000));  // F1 monitor above F1
    ASSERT_TRUE(card->SetMode(KDR7_CHANNEL1, KDR7_MODE_DISPLAY));
    ASSERT_TRUE(card->VireRoroveruzInitForOutput(KDR7_CHANNEL1, 0, KDR7_AUDIOSYSTEM_1, 0, 1, 0, 2));
    ASSERT_TRUE(card->VireRoroveruzStart(KDR7_CHANNEL1));
    std::vector<uint8_t> anc(256, 0x11);
    VIREROROVERUZ_TRANSFER x;
    x.SetAncBuffers(reinterpret_cast<unsigned int*>(anc.data()), unsigned(anc.size()), nullptr, 0);
    ZUKDebugCapture capture;
    ASSERT_GE(capture.OpenStatus(), 0);
    EXPECT_TRUE(card->VireRoroveruzTransfer(KDR7_CHANNEL1, x));
    bool warned = false;
    for (const std::string& t : capture.Texts(49))
        warned |= t.find("::VireRoroveruzTransfer: QoIP 2110 playout anc rgns disordered (offsets from bottom): "
                         "F2Mon=00001000 F2=00002000 F1Mon=00005000 F1=00004000") != std::string::npos;
    EXPECT_TRUE(warned);
    EXPECT_EQ(x.acANCBuffer.GetByteCount(), 256u);
    EXPECT_EQ(x.acANCBuffer.GetHostPointer(), static_cast<void*>(anc.data()));
    EXPECT_TRUE(x.acANCField2Buffer.IsNULL());
    EXPECT_EQ(anc[0], 0x11);
    EXPECT_EQ(anc[255], 0x11);
}

TEST_F(QoIP2110Card, DiagnosticMessages)
{
    const std::string card = [this] {
        char b[32];
        std::snprintf(b, sizeof b, " %08" PRIXPTR "::", reinterpret_cast<uintptr_t>(this->card.get()));
        return std::string(b);
    }();
    ASSERT_TRUE(this->card->SetSDIOutVPID(kVPID, 0, 0));
    auto playout = [this] {
        VIREROROVERUZ_TRANSFER x;
        CardBuffers(x.acANCBuffer, x.acANCField2Buffer, false);
        x.acOutputTimeCodes = KDR7Buffer();
        Grow(x.acANCBuffer);
        Grow(x.acANCField2Buffer);
        EXPECT_TRUE(this->card->S2110DeviceAncToXferBuffers(KDR7_CHANNEL1, x));
        return x;
    };
    {
        ZUKDebugCapture capture;
        VIREROROVERUZ_TRANSFER x = playout();
        EXPECT_TRUE(capture.Contains(card + "S2110DeviceAncToXferBuffers: ORIG: "));
        EXPECT_TRUE(capture.Contains(card + "S2110DeviceAncToXferBuffers: Cannot insert ATC/VITC -- Xfer struct "
                                            "has no acOutputTimeCodes array!"));
        // Round trip: the RTP regions back through the receive side.
        VIREROROVERUZ_TRANSFER in;
        ASSERT_TRUE(in.acANCBuffer.CopyFrom(x.acANCBuffer.GetHostPointer(), kPart));
        ASSERT_TRUE(in.acANCField2Buffer.CopyFrom(x.acANCField2Buffer.GetHostPointer(), kPart));
        capture.Clear();
        ASSERT_TRUE(this->card->S2110DeviceAncToXferBuffers(KDR7_CHANNEL1, in));
        EXPECT_TRUE(capture.Contains(card + "S2110DeviceAncToXferBuffers: 2 VPID packet(s) already provided, "
                                            "won't insert any here"));
        capture.Clear();
        ASSERT_TRUE(this->card->S2110DeviceAncFromXferBuffers(KDR7_CHANNEL1, in));
        EXPECT_TRUE(capture.Contains(card + "S2110DeviceAncFromXferBuffers: WriteSDIInVPID chan=1 VPIDa=0x89CA0001 "
                                            "VPIDb=0x0000"));
        capture.Clear();
        KDR7Buffer f1, f2;
        EXPECT_FALSE(this->card->S2110DeviceAncFromBuffers(KDR7Channel(40), f1, f2));
        // No timecode slots for a channel past the card's: the second failure.
        EXPECT_TRUE(capture.Contains(card + "S2110DeviceAncFromBuffers: GetInputTimeCodes failed"));
    }
    {
        ZUKDebugCapture quiet(false);
        ASSERT_TRUE(ZUKDebug::Enable(ZUK_DebugUnit_Anc2110Rcv, 1) >= 0);
        playout();
        EXPECT_EQ(quiet.Count(ZUK_DebugUnit_Anc2110Xmit), 0u);
        KDR7Buffer f1, f2;
        EXPECT_FALSE(this->card->S2110DeviceAncFromBuffers(KDR7Channel(40), f1, f2));
        EXPECT_EQ(quiet.Count(ZUK_DebugUnit_Anc2110Rcv), 1u);
    }
}

}  // namespace
