// The SMPTE 2110 anc converter of the anc library, installed into the card
// class and driven through CKDR7Card's S2110DeviceAnc* operations on the
// simulated card: card anc buffers -> RTP payloads -> card anc buffers.
#include <gtest/gtest.h>

#include <cstring>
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

}  // namespace
