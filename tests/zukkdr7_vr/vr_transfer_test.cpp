// The card layer of the per-frame transfer: timecode preparation before a
// playout and around a capture, and the SMPTE 2110 anc handling through the
// installed converter (buffers provided, packed, restored and freed).
#include <atomic>
#include <cstring>
#include <new>

#include "kdr7cardanc2110.h"
#include "vrfixture.h"

namespace {
// A block of exactly this many bytes is refused by the no-throw array
// allocation that the host buffer uses (0: none is refused).
std::atomic<size_t> gRefusedArrayBytes{0};
}  // namespace

void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept
{
    if (bytes != 0 && bytes == gRefusedArrayBytes.load())
        return nullptr;
    try {
        return ::operator new[](bytes);
    } catch (...) {
        return nullptr;
    }
}

namespace {

KDR7_RP188 Slot(const VIREROROVERUZ_TRANSFER& x, uint32_t index)
{
    KDR7_RP188 tc;
    std::memcpy(&tc, static_cast<const uint8_t*>(x.acOutputTimeCodes.GetHostPointer()) + 12 * index, 12);
    return tc;
}

class VrTransfer : public VrTest {
   protected:
    void StartPlayout(KDR7VideoFormat format)
    {
        ASSERT_TRUE(card->SetVideoFormat(format, false, false, KDR7_CHANNEL1));
        ASSERT_TRUE(card->SetMode(KDR7_CHANNEL1, KDR7_MODE_DISPLAY));
        ASSERT_TRUE(card->VireRoroveruzInitForOutput(KDR7_CHANNEL1, 0, KDR7_AUDIOSYSTEM_1, VIREROROVERUZ_WITH_RP188, 1, 0, 6));
        ASSERT_TRUE(card->VireRoroveruzStart(KDR7_CHANNEL1));
    }
};

TEST_F(VrTransfer, PlayoutTimecodeFansOutBySignalKind)
{
    struct Row {
        KDR7VideoFormat format;
        bool field2;  // second-field slots receive the timecode
    };
    const KDR7_RP188 tc(0, 0x00010203, 0x00010000);
    for (const Row& r : {Row{KDR7_FORMAT_1080p_5994_A, false}, Row{KDR7_FORMAT_1080i_5994, true}}) {
        SCOPED_TRACE(r.format);
        StartPlayout(r.format);
        VIREROROVERUZ_TRANSFER x;
        x.acRP188 = tc;  // the legacy single timecode
        ASSERT_TRUE(card->VireRoroveruzTransfer(KDR7_CHANNEL1, x));
        for (uint32_t i = 0; i < 27; ++i) {
            const bool expect = i < 19 || r.field2;
            EXPECT_EQ(Slot(x, i) == tc, expect) << "slot " << i;
        }
        // The default slot alone fans out the same way.
        VIREROROVERUZ_TRANSFER y;
        y.SetOutputTimeCode(tc, KDR7_TCINDEX_DEFAULT);
        ASSERT_TRUE(card->VireRoroveruzTransfer(KDR7_CHANNEL1, y));
        EXPECT_EQ(Slot(y, 12) == tc, true);
        EXPECT_EQ(Slot(y, 26) == tc, r.field2);
        ASSERT_TRUE(RunWithClock([&] { return card->VireRoroveruzStop(KDR7_CHANNEL1, false); }, 16683334));
    }
    // Neither timecode valid: the array stays as the caller set it.
    StartPlayout(KDR7_FORMAT_1080i_5994);
    VIREROROVERUZ_TRANSFER z;
    const KDR7_RP188 only(1, 2, 3);
    z.SetOutputTimeCode(only, KDR7_TCINDEX_SDI3);
    ASSERT_TRUE(card->VireRoroveruzTransfer(KDR7_CHANNEL1, z));
    EXPECT_EQ(Slot(z, 3), only);
    EXPECT_EQ(Slot(z, 1), KDR7_RP188());
}

TEST_F(VrTransfer, CaptureTimecodeArraysTooSmallAreLeftAlone)
{
    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080p_5994_A);
    ASSERT_TRUE(card->SetMode(KDR7_CHANNEL1, KDR7_MODE_CAPTURE));
    ASSERT_TRUE(card->VireRoroveruzInitForInput(KDR7_CHANNEL1, 0, KDR7_AUDIOSYSTEM_1, VIREROROVERUZ_WITH_RP188, 1, 0, 6));
    ASSERT_TRUE(card->VireRoroveruzStart(KDR7_CHANNEL1));
    sim->AdvanceClockNs(2 * kFrame5994Ns);
    uint8_t three[3] = {1, 2, 3};
    VIREROROVERUZ_TRANSFER x;
    x.acTransferStatus.acFrameStamp.acTimeCodes.Set(three, 3);
    ASSERT_TRUE(card->VireRoroveruzTransfer(KDR7_CHANNEL1, x));
    EXPECT_EQ(three[0], 1);
    EXPECT_EQ(three[2], 3);
    // A full array: the indexes the driver does not fill read as invalid.
    VIREROROVERUZ_TRANSFER y;
    ASSERT_TRUE(card->VireRoroveruzTransfer(KDR7_CHANNEL1, y));
    KDR7_RP188 tc(0, 0, 0);
    EXPECT_TRUE(y.GetInputTimeCode(tc, KDR7_TCINDEX_SDI3));
    EXPECT_EQ(tc, KDR7_RP188());
    EXPECT_TRUE(y.GetInputTimeCode(tc, KDR7_TCINDEX_SDI1));
    EXPECT_NE(tc, KDR7_RP188());
}

// A stand-in SMPTE 2110 converter: packs by filling the buffers with 0xEE and
// counts its calls.
struct FakeConverter {
    static int toXfer, fromXfer;
    static bool ToXfer(CKDR7Card&, KDR7Channel, VIREROROVERUZ_TRANSFER& x)
    {
        ++toXfer;
        if (!x.acANCBuffer.IsNULL())
            std::memset(x.acANCBuffer.GetHostPointer(), 0xEE, x.acANCBuffer.GetByteCount());
        return true;
    }
    static bool FromXfer(CKDR7Card&, KDR7Channel, VIREROROVERUZ_TRANSFER& x)
    {
        ++fromXfer;
        return !x.acANCBuffer.IsNULL() && x.acANCBuffer.GetByteCount() == 2048;
    }
};
int FakeConverter::toXfer = 0;
int FakeConverter::fromXfer = 0;

// On the QoIP 2110 models a playout anc buffer smaller than its field's
// regions is enlarged; when that block cannot be had the caller's buffer is
// used as it is, and nothing is copied into missing memory.
TEST_F(VrTransfer, QoIP2110AncEnlargementThatCannotBeHadKeepsTheBuffer)
{
    OpenAs(DEVICE_ID_QOIP_2110);
    ASSERT_TRUE(card->SetMode(KDR7_CHANNEL1, KDR7_MODE_DISPLAY));
    ASSERT_TRUE(card->VireRoroveruzInitForOutput(KDR7_CHANNEL1, 0, KDR7_AUDIOSYSTEM_1, 0, 1, 0, 6));
    ASSERT_TRUE(card->VireRoroveruzStart(KDR7_CHANNEL1));
    // From the bottom: F2 monitor, F2, F1 monitor, F1; the field-1 size is F1 - F2.
    Poke(10390, 0x1000);
    Poke(10393, 0x2000);
    Poke(10389, 0x3000);
    Poke(10392, 0x4321);
    std::vector<uint8_t> anc(64, 0x5A);
    for (size_t refused : {size_t(0), size_t(0x2321)}) {
        SCOPED_TRACE(refused);
        VIREROROVERUZ_TRANSFER out;
        out.SetAncBuffers(reinterpret_cast<unsigned int*>(anc.data()), unsigned(anc.size()), nullptr, 0);
        gRefusedArrayBytes = refused;
        card->VireRoroveruzTransfer(KDR7_CHANNEL1, out);
        gRefusedArrayBytes = 0;
        // Back at the caller's size and bytes either way; field 2, which the
        // caller left empty, keeps its enlargement.
        EXPECT_EQ(out.acANCBuffer.GetByteCount(), 64u);
        EXPECT_EQ(out.acANCField2Buffer.GetByteCount(), 0x2000u);
        EXPECT_EQ(anc[0], 0x5A);
        EXPECT_EQ(anc[63], 0x5A);
    }
}

TEST_F(VrTransfer, Smpte2110AncBuffersAreProvidedPackedAndRestored)
{
    KDR7DeviceID model = DEVICE_ID_NOTFOUND;
    for (unsigned row = 1; row <= kKDR7NumDeviceModels && model == DEVICE_ID_NOTFOUND; ++row) {
        const KDR7DeviceID id = KDR7DeviceModelAtRow(row);
        if (id != DEVICE_ID_NOTFOUND && KDR7DeviceCanDo2110(id) && KDR7DeviceCanDoCustomAnc(id) &&
            id != DEVICE_ID_QOIP_2110 && id != DEVICE_ID_QOIP_2110_RGB12 && KDR7DeviceGetNumVideoChannels(id) >= 2)
            model = id;
    }
    if (model == DEVICE_ID_NOTFOUND)
        GTEST_SKIP() << "no 2110 model with custom anc in the capability tables";
    sim->SetBoardID(0, model);
    card.reset(new CKDR7Card(0, ""));
    ASSERT_TRUE(card->IsOpen());

    // Without a converter the conversions refuse.
    KDR7SetS2110AncConverter(nullptr);
    KDR7Buffer f1(64), f2(64);
    EXPECT_FALSE(card->S2110DeviceAncToBuffers(KDR7_CHANNEL1, f1, f2));

    const KDR7S2110AncConverter converter = {FakeConverter::ToXfer, nullptr, FakeConverter::FromXfer, nullptr};
    KDR7SetS2110AncConverter(&converter);
    FakeConverter::toXfer = FakeConverter::fromXfer = 0;

    // Capture: missing anc buffers are provided (2048 bytes) and freed again.
    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080p_5994_A);
    ASSERT_TRUE(card->SetMode(KDR7_CHANNEL1, KDR7_MODE_CAPTURE));
    ASSERT_TRUE(card->VireRoroveruzInitForInput(KDR7_CHANNEL1, 0, KDR7_AUDIOSYSTEM_1, 0, 1, 0, 6));
    ASSERT_TRUE(card->VireRoroveruzStart(KDR7_CHANNEL1));
    sim->AdvanceClockNs(2 * kFrame5994Ns);
    VIREROROVERUZ_TRANSFER in;
    ASSERT_TRUE(card->VireRoroveruzTransfer(KDR7_CHANNEL1, in));
    EXPECT_EQ(FakeConverter::fromXfer, 1);
    EXPECT_TRUE(in.acANCBuffer.IsNULL());
    EXPECT_TRUE(in.acANCField2Buffer.IsNULL());

    // Playout: the caller's anc bytes are packed for the driver and come back
    // as they were, also when the transfer fails (the ring is full).
    ASSERT_TRUE(card->SetMode(KDR7_CHANNEL2, KDR7_MODE_DISPLAY));
    ASSERT_TRUE(card->VireRoroveruzInitForOutput(KDR7_CHANNEL2, 0, KDR7_AUDIOSYSTEM_2, 0, 1, 7, 8));
    ASSERT_TRUE(card->VireRoroveruzStart(KDR7_CHANNEL2));
    std::vector<uint8_t> anc(256, 0x11);
    for (int k = 0; k < 3; ++k) {
        VIREROROVERUZ_TRANSFER out;
        out.SetAncBuffers(reinterpret_cast<unsigned int*>(anc.data()), unsigned(anc.size()), nullptr, 0);
        const bool ok = card->VireRoroveruzTransfer(KDR7_CHANNEL2, out);
        EXPECT_EQ(ok, k < 2) << k;  // two-frame ring
        EXPECT_EQ(anc[0], 0x11) << k;
        EXPECT_EQ(anc[255], 0x11) << k;
    }
    EXPECT_EQ(FakeConverter::toXfer, 3);
    KDR7SetS2110AncConverter(nullptr);
}

}  // namespace
