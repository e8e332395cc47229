// Opening a card of a SMPTE 2110 model through the public card API installs
// the anc library's converter: a program that links the library converts 2110
// anc without installing anything itself. A program of its own, so that no
// other test has installed the process-wide converter before.
#include <gtest/gtest.h>

#include <string>

#include "ancillarydata_cea608.h"
#include "ancillarydata_rtpheaders.h"
#include "ancillarydata_timecode.h"
#include "ancillarylist.h"
#include "kdr7card.h"
#include "kdr7cardanc2110.h"
#include "kdr7devicefeatures.h"
#include "kdr7rp188.h"
#include "kdr7simtestapi.h"

namespace {

constexpr uint32_t kVPID = 0x89CA0001;
constexpr uint32_t kSDIIn1Status = 2048;  // bit 20: VPID A valid

// One frame's packets in the card's anc-buffer format: a CEA-608 pair and an
// ATC VITC1 timecode.
void CardBuffers(KDR7Buffer& f1, KDR7Buffer& f2)
{
    ZUKAncillaryData_Cea608_Vanc cc;
    cc.SetCEA608Bytes(0x94, 0x2C);
    cc.SetLocationLineNumber(12);
    ZUKAncillaryData_Timecode_ATC atc;
    atc.SetTime(kTCFormat30fps, 10, 20, 30, 15);
    atc.SetDBB1PayloadType(ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_VITC1);
    atc.SetLocationLineNumber(11);
    atc.GeneratePayloadData();
    ZUKAncillaryList list;
    list.AddAncillaryData(cc);
    list.AddAncillaryData(atc);
    ASSERT_TRUE(f1.Allocate(4096) && f2.Allocate(4096));
    ASSERT_EQ(ZUK_STATUS_SUCCESS, list.GetTransmitData(f1, f2, false, 563));
}

class S2110Open : public ::testing::Test {
   protected:
    void SetUp() override
    {
        sim = KDR7SimGetTestAPI();
        ASSERT_NE(sim, nullptr) << "the simulated cards are not loaded (ZUK_KDR7_SIMULATOR)";
        sim->ResetAll();
    }
    void TearDown() override
    {
        KDR7SetS2110AncConverter(nullptr);
        if (sim)
            sim->ResetAll();
    }
    KDR7SimTestAPI* sim = nullptr;
};

}  // namespace

TEST_F(S2110Open, OpeningA2110ModelInstallsTheConverter)
{
    ASSERT_EQ(KDR7GetS2110AncConverter(), nullptr);
    {
        // An SDI model installs nothing; its 2110 operations refuse.
        CKDR7Card sdi(0, "");
        ASSERT_TRUE(sdi.IsOpen());
        ASSERT_FALSE(KDR7DeviceCanDo2110(sdi.GetDeviceID()));
        EXPECT_EQ(KDR7GetS2110AncConverter(), nullptr);
        VIREROROVERUZ_TRANSFER x;
        EXPECT_FALSE(sdi.S2110DeviceAncFromXferBuffers(KDR7_CHANNEL1, x));
    }

    sim->SetBoardID(0, DEVICE_ID_MIVOIP_2110);
    CKDR7Card card(0, "");
    ASSERT_TRUE(card.IsOpen());
    ASSERT_EQ(card.GetDeviceID(), DEVICE_ID_MIVOIP_2110);
    EXPECT_NE(KDR7GetS2110AncConverter(), nullptr);
    ASSERT_TRUE(card.SetVideoFormat(KDR7_FORMAT_1080i_5994, false, false, KDR7_CHANNEL1));
    ASSERT_TRUE(card.SetSDIOutVPID(kVPID, 0, 0));

    // Playout: the card's format becomes RTP payloads with the output VPID.
    VIREROROVERUZ_TRANSFER x;
    CardBuffers(x.acANCBuffer, x.acANCField2Buffer);
    ASSERT_TRUE(card.S2110DeviceAncToXferBuffers(KDR7_CHANNEL1, x));
    EXPECT_TRUE(ZUKRTPAncPayloadHeader::BufferStartsWithRTPHeader(x.acANCBuffer));
    ZUKAncillaryList rtp;
    ASSERT_EQ(ZUK_STATUS_SUCCESS, ZUKAncillaryList::SetFromDeviceAncBuffers(x.acANCBuffer, x.acANCField2Buffer, rtp));
    EXPECT_EQ(2u, rtp.CountAncillaryDataWithID(0x41, 0x01));  // VPID A on both fields

    // Capture: back to the card's format, the VPID to the input registers.
    ASSERT_TRUE(card.WriteRegister(kSDIIn1Status, 0));
    ASSERT_TRUE(card.S2110DeviceAncFromXferBuffers(KDR7_CHANNEL1, x));
    EXPECT_FALSE(ZUKRTPAncPayloadHeader::BufferStartsWithRTPHeader(x.acANCBuffer));
    EXPECT_TRUE(ZUKAncillaryList::BufferHasVURUData(x.acANCBuffer));
    uint32_t status = 0;
    ASSERT_TRUE(card.ReadRegister(kSDIIn1Status, status));
    EXPECT_EQ(1u << 20, status & (3u << 20));

    // The anc DMA converts on its way through the card's memory: the
    // timecode read back lands in the channel's RP 188 registers.
    ASSERT_TRUE(card.WriteRegister(10392, 0x4000));  // anc field 1 offset from the frame's end
    ASSERT_TRUE(card.WriteRegister(10393, 0x2000));  // anc field 2
    KDR7Buffer w1, w2;
    CardBuffers(w1, w2);
    ASSERT_TRUE(card.DMAWriteAnc(3, w1, w2, KDR7_CHANNEL1));
    KDR7Buffer r1(4096), r2(4096);
    ASSERT_TRUE(card.DMAReadAnc(3, r1, r2, KDR7_CHANNEL1));
    EXPECT_TRUE(ZUKRTPAncPayloadHeader::BufferStartsWithRTPHeader(r1));
    KDR7_RP188 rp;
    ASSERT_TRUE(card.GetRP188Data(KDR7_CHANNEL1, rp));
    std::string text;
    ASSERT_TRUE(CRP188(rp).GetRP188Str(text));
    EXPECT_EQ("10:20:30:15", text.substr(0, 11));
}

// A converter the program installed itself is kept when a 2110 card opens.
TEST_F(S2110Open, AConverterAlreadyInstalledStays)
{
    static const KDR7S2110AncConverter mine = {nullptr, nullptr, nullptr, nullptr};
    KDR7SetS2110AncConverter(&mine);
    sim->SetBoardID(0, DEVICE_ID_MIVOIP_2110);
    CKDR7Card card(0, "");
    ASSERT_TRUE(card.IsOpen());
    EXPECT_EQ(KDR7GetS2110AncConverter(), &mine);
    VIREROROVERUZ_TRANSFER x;
    EXPECT_FALSE(card.S2110DeviceAncFromXferBuffers(KDR7_CHANNEL1, x));  // it has no operations
}
