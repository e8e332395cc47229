// The format converter, analog DAC/ADC, proc-amp and stereo compressor, and
// the codec messages, on the simulated card.
#include <cstring>

#include "cardfixture.h"
#include "kdr7simpictureapi.h"
#include "kdr7utils.h"

namespace {

// Drives the setters of a card object on a simulated card, then checks the raw register word or
// the last codec message they leave, and after that what the matching getter makes of it. Checking
// the raw word too keeps a setter and getter that share a wrong mask from passing together. Two
// tests walk tables whose rows hold the expected fields. A model has to be opened before card is
// used; sim then plants refused accesses and counts writes and requests.
const uint32_t kConv = kRegConversionControl;

uint32_t Conv(uint32_t word, uint32_t mask, uint32_t shift) { return (word & mask) >> shift; }

struct ConversionCase {
    KDR7ConversionMode mode;
    uint32_t in, out, pulldown, deinterlace;
    KDR7ConversionMode readBack;
};
// The read goes by the input and output codes: 2398 psf to 525 writes 0 and 2 like 1080i 5994 to
// 525, so it reads back as that mode although its pulldown bit is set. The deinterlace bit is lost
// in the same way, and the pair 1 and 0 reads back as invalid.
const ConversionCase kConversions[] = {
    {KDR7_CONVMODE_1080i_5994_TO_525_5994, 0, 2, 0, 0, KDR7_CONVMODE_1080i_5994_TO_525_5994},
    {KDR7_CONVMODE_1080psf_2398_TO_525_5994, 0, 2, 1, 0, KDR7_CONVMODE_1080i_5994_TO_525_5994},
    {KDR7_CONVMODE_720p_5994_TO_1080i_5994, 1, 0, 0, 0, KDR7_CONVMODE_INVALID},
    {KDR7_CONVMODE_525_5994_TO_525psf_2997, 2, 2, 0, 1, KDR7_CONVMODE_525_5994_TO_525_5994},
    {KDR7_CONVMODE_625_5000_TO_720p_5000, 3, 1, 0, 0, KDR7_CONVMODE_625_5000_TO_720p_5000},
    {KDR7_CONVMODE_1080p_3000_TO_720p_6000, 4, 1, 0, 0, KDR7_CONVMODE_1080p_3000_TO_720p_6000},
};

}  // namespace

TEST_F(CardTest, ConversionModesWriteTheConverterFields)
{
    for (uint32_t ufc : {1u, 2u}) {
        const KDR7DeviceID id = FindModel([ufc](KDR7DeviceID m) { return KDR7DeviceGetUFCVersion(m) == ufc; });
        if (id == DEVICE_ID_NOTFOUND)
            continue;
        card.reset();
        OpenAs(id);
        for (const ConversionCase& c : kConversions) {
            SCOPED_TRACE(::testing::Message() << "converter version " << ufc << " mode " << c.mode);
            // Clearing the word first keeps a pulldown or deinterlace bit of the previous row from
            // leaking into this one.
            Poke(kConv, 0);
            ASSERT_TRUE(card->SetConversionMode(c.mode));
            const uint32_t w = Peek(kConv);
            EXPECT_EQ(Conv(w, 0x7, 0), c.in);
            EXPECT_EQ(Conv(w, 0x7000, 12), c.out);
            EXPECT_EQ(Conv(w, 0x40, 6), c.pulldown);
            EXPECT_EQ(Conv(w, 0x8000, 15), c.deinterlace);
            // Version 2 also stores the input rate in bits 23 to 26 and the output rate in bits 27
            // to 30; on version 1 both fields must stay zero.
            const uint32_t inRate = ufc == 2 ? uint32_t(GetKDR7FrameRateFromVideoFormat(GetInputForConversionMode(c.mode))) : 0u;
            const uint32_t outRate = ufc == 2 ? uint32_t(GetKDR7FrameRateFromVideoFormat(GetOutputForConversionMode(c.mode))) : 0u;
            EXPECT_EQ(Conv(w, 0x7800000, 23), inRate);
            EXPECT_EQ(Conv(w, 0x78000000, 27), outRate);
            KDR7ConversionMode back = KDR7_CONVMODE_1080i_5000_TO_625_5000;
            ASSERT_TRUE(card->GetConversionMode(back));
            EXPECT_EQ(back, c.readBack);
        }
    }
    // card is still null when neither version was found above, and the refusals below need an open
    // card.
    if (!card)
        OpenAs();
    const auto writes = sim->Counters(0).registerWrites;
    EXPECT_FALSE(card->SetConversionMode(KDR7ConversionMode(31)));
    EXPECT_EQ(sim->Counters(0).registerWrites, writes);
    sim->FailRegisterWrite(0, kConv, 1);
    EXPECT_FALSE(card->SetConversionMode(KDR7_CONVMODE_1080i_5994_TO_525_5994)) << "a refused write is reported";
    sim->FailRegisterRead(0, kConv, 1);
    KDR7ConversionMode back = KDR7_CONVMODE_1080i_5994_TO_525_5994;
    EXPECT_FALSE(card->GetConversionMode(back));
    EXPECT_EQ(back, KDR7_CONVMODE_INVALID);
}

TEST_F(CardTest, ConverterLineFieldsDacAndStereoCompressor)
{
    OpenAs();
    ASSERT_TRUE(card->SetUCAutoLine21(1));
    EXPECT_EQ(Peek(kConv) & 0x30000, 0x20000u);
    ASSERT_TRUE(card->SetUCPassLine21(3));
    EXPECT_EQ(Peek(kConv) & 0x30000, 0x30000u);
    ASSERT_TRUE(card->SetEnableConverter(true));
    bool enabled = false;
    ASSERT_TRUE(card->GetEnableConverter(enabled));
    EXPECT_TRUE(enabled);
    sim->FailRegisterRead(0, kConv, 1);
    EXPECT_FALSE(card->GetEnableConverter(enabled));
    EXPECT_TRUE(enabled) << "a failed read leaves the flag";
    EXPECT_FALSE(card->SetConverterOutRate(KDR7_FRAMERATE_1898)) << "the field holds four bits";

    // Named analog output modes: code and standard, and back (10 and 13 alias 9 and 12).
    const uint32_t codes[15] = {12, 8, 9, 10, 1, 2, 12, 8, 0, 12, 12, 12, 8, 8, 8};
    const uint32_t standards[15] = {2, 2, 2, 2, 2, 2, 3, 3, 3, 0, 0, 1, 0, 0, 1};
    // Neither field names a mode alone: code 12 appears with standards 2, 3, 0 and 1 for modes 0,
    // 6, 9 and 11. Modes 9 and 10 share the pair 12 and 0, and modes 12 and 13 the pair 8 and 0,
    // so the read returns the lower number.
    for (uint32_t m = 0; m < 15; ++m) {
        ASSERT_TRUE(card->SetULQVideoDACMode(KDR7VideoDACMode(m)));
        EXPECT_EQ(Field(kRegAnalogOutControl, 0x1E00000, 21), codes[m]) << m;
        EXPECT_EQ(Field(kRegAnalogOutControl, 0xE000, 13), standards[m]) << m;
        KDR7VideoDACMode back = 99;
        ASSERT_TRUE(card->GetULQVideoDACMode(back));
        EXPECT_EQ(back, m == 10 ? 9u : m == 13 ? 12u : m) << m;
    }
    EXPECT_FALSE(card->SetULQVideoDACMode(KDR7VideoDACMode(15)));
    // Cast to the other type, 5 is written as a raw code that is not among the codes above, so no
    // named mode fits and the getter fails without touching its argument.
    ASSERT_TRUE(card->SetULQVideoDACMode(KDR7ULQVideoDACMode(5)));
    KDR7VideoDACMode back = 99;
    EXPECT_FALSE(card->GetULQVideoDACMode(back));
    EXPECT_EQ(back, 99u);

    ASSERT_TRUE(card->SetStereoCompressorFlipLeftVert(1));
    ASSERT_TRUE(card->SetStereoCompressorRightSource(KDR7OutputCrosspointID(0x85)));
    ASSERT_TRUE(card->SetStereoCompressorStandard(KDR7_STANDARD_720));
    // 0x85 fills the top byte, the left vertical flip is the 0x20 bit, read back below as mode 2,
    // and the remaining 0x100 comes from the standard.
    EXPECT_EQ(Peek(kRegStereoCompressor), 0x85000120u);
    uint32_t flips = 0;
    ASSERT_TRUE(card->GetStereoCompressorFlipMode(flips));
    EXPECT_EQ(flips, 2u);

    ASSERT_TRUE(card->WriteProcAmpC2CBAdjustment(0xABC));
    ASSERT_TRUE(card->WriteProcAmpC1CRAdjustment(0x123));
    // Two settings share register 85, bits 16 to 27 and bits 0 to 11, so the second write must
    // keep 0xABC in place.
    EXPECT_EQ(Peek(85), 0x0ABC0123u);
    ASSERT_TRUE(card->WriteHDCbOffsetAdjustment(77));
    EXPECT_EQ(Peek(10226), 77u);
    uint32_t v = 0;
    ASSERT_TRUE(card->ReadHDCbOffsetAdjustment(v));
    EXPECT_EQ(v, 77u);
}

// ---------------------------------------------------------------- codec

TEST_F(CardTest, CodecMessagesFramedAndAnswered)
{
    OpenAs();
    KDR7SimLastCodecMessageEntry last = KDR7SimGetLastCodecMessage();
    ASSERT_NE(last, nullptr);
    const auto before = sim->Counters(0).requests;
    EXPECT_FALSE(card->HevcGetStatus(nullptr));
    uint32_t* none = nullptr;
    EXPECT_FALSE(card->HevcReadRegister(0x10, none));
    EXPECT_EQ(sim->Counters(0).requests, before);

    ASSERT_TRUE(card->HevcWriteRegister(0x10, 5, 0xFF, 0));
    uint8_t m[2624] = {};
    // The message is a 24-byte header followed by the payload: the header starts with 2 and the
    // total size of 48, and the payload starts at word 6 with the address, the value and, at word
    // 9, the mask.
    ASSERT_EQ(last(0, m, sizeof(m)), 48u);
    uint32_t w[12];
    std::memcpy(w, m, 48);
    EXPECT_EQ(w[0], 2u);
    EXPECT_EQ(w[1], 48u);
    EXPECT_EQ(w[2] | w[3] | w[4] | w[5], 0u) << "header bytes 8-23 are zero";
    EXPECT_EQ(w[6], 0x10u);
    EXPECT_EQ(w[7], 5u);
    EXPECT_EQ(w[9], 0xFFu);
    EXPECT_EQ(m[44], 1);
    EXPECT_EQ(m[45], 0);
    uint32_t value = 0;
    // The register holds 5, so mask 0xF0 and shift 4 select a zero nibble. The next write puts 0xA
    // into that nibble only, and the unmasked read then gives 0xA0 | 5 = 0xA5.
    ASSERT_TRUE(card->HevcReadRegister(0x10, &value, 0xF0, 4));
    EXPECT_EQ(value, 0u);
    ASSERT_TRUE(card->HevcWriteRegister(0x10, 0xA, 0xF0, 4));
    ASSERT_TRUE(card->HevcReadRegister(0x10, &value));
    EXPECT_EQ(value, 0xA5u);

    HevcDeviceDebug debug;
    for (uint32_t i = 0; i < 650; ++i)
        debug.words[i] = i * 3;
    ASSERT_TRUE(card->HevcDebugInfo(&debug));
    // 24 header bytes plus 650 words of 4 bytes give 2624, which is why m has that size.
    ASSERT_EQ(last(0, m, sizeof(m)), 2624u);
    EXPECT_EQ(std::memcmp(m + 24, &debug, sizeof(debug)), 0);
    HevcDeviceInfo info = {};
    ASSERT_TRUE(card->HevcGetDeviceInfo(&info));
    EXPECT_EQ(last(0, nullptr, 0), 404u);
    EXPECT_NE(info.words[0], 0u) << "the driver's answer is copied back";

    // A refused request leaves the caller's record as it was.
    sim->FailRequest(0, 120, 1);
    HevcDeviceStatus status;
    status.words[0] = 42;
    EXPECT_FALSE(card->HevcGetStatus(&status));
    EXPECT_EQ(status.words[0], 42u);
}

namespace {
// One proc-amp setting: its writer and reader and where the value lands.
struct ProcAmpRow {
    bool (CKDR7Card::*write)(uint32_t);
    bool (CKDR7Card::*read)(uint32_t&);
    uint32_t reg, mask, shift;
};
// The rows masked ~0u own a whole register, while the last six pair up in registers 84, 85 and 86.
// Register 10225 has no row, so the numbers must not be computed from the position.
const ProcAmpRow kProcAmp[] = {
    {&CKDR7Card::WriteSDProcAmpControlsInitialized, &CKDR7Card::ReadSDProcAmpControlsInitialized, 10200, ~0u, 0},
    {&CKDR7Card::WriteSDBrightnessAdjustment, &CKDR7Card::ReadSDBrightnessAdjustment, 10201, ~0u, 0},
    {&CKDR7Card::WriteSDContrastAdjustment, &CKDR7Card::ReadSDContrastAdjustment, 10202, ~0u, 0},
    {&CKDR7Card::WriteSDSaturationAdjustment, &CKDR7Card::ReadSDSaturationAdjustment, 10203, ~0u, 0},
    {&CKDR7Card::WriteSDHueAdjustment, &CKDR7Card::ReadSDHueAdjustment, 10204, ~0u, 0},
    {&CKDR7Card::WriteSDCbOffsetAdjustment, &CKDR7Card::ReadSDCbOffsetAdjustment, 10205, ~0u, 0},
    {&CKDR7Card::WriteSDCrOffsetAdjustment, &CKDR7Card::ReadSDCrOffsetAdjustment, 10206, ~0u, 0},
    {&CKDR7Card::WriteHDProcAmpControlsInitialized, &CKDR7Card::ReadHDProcAmpControlsInitialized, 10220, ~0u, 0},
    {&CKDR7Card::WriteHDBrightnessAdjustment, &CKDR7Card::ReadHDBrightnessAdjustment, 10221, ~0u, 0},
    {&CKDR7Card::WriteHDContrastAdjustment, &CKDR7Card::ReadHDContrastAdjustment, 10222, ~0u, 0},
    {&CKDR7Card::WriteHDSaturationAdjustmentCb, &CKDR7Card::ReadHDSaturationAdjustmentCb, 10223, ~0u, 0},
    {&CKDR7Card::WriteHDSaturationAdjustmentCr, &CKDR7Card::ReadHDSaturationAdjustmentCr, 10224, ~0u, 0},
    {&CKDR7Card::WriteHDCbOffsetAdjustment, &CKDR7Card::ReadHDCbOffsetAdjustment, 10226, ~0u, 0},
    {&CKDR7Card::WriteHDCrOffsetAdjustment, &CKDR7Card::ReadHDCrOffsetAdjustment, 10227, ~0u, 0},
    {&CKDR7Card::WriteProcAmpC1YAdjustment, &CKDR7Card::ReadProcAmpC1YAdjustment, 84, 0xFFF, 0},
    {&CKDR7Card::WriteProcAmpC1CBAdjustment, &CKDR7Card::ReadProcAmpC1CBAdjustment, 84, 0xFFF0000, 16},
    {&CKDR7Card::WriteProcAmpC1CRAdjustment, &CKDR7Card::ReadProcAmpC1CRAdjustment, 85, 0xFFF, 0},
    {&CKDR7Card::WriteProcAmpC2CBAdjustment, &CKDR7Card::ReadProcAmpC2CBAdjustment, 85, 0xFFF0000, 16},
    {&CKDR7Card::WriteProcAmpC2CRAdjustment, &CKDR7Card::ReadProcAmpC2CRAdjustment, 86, 0xFFF, 0},
    {&CKDR7Card::WriteProcAmpOffsetYAdjustment, &CKDR7Card::ReadProcAmpOffsetYAdjustment, 86, 0xFFF0000, 16},
};
}  // namespace

// Every proc-amp setting reaches its own register or field and reads back.
TEST_F(CardTest, ProcAmpSettingsLandInTheirRegisters)
{
    OpenAs();
    for (const ProcAmpRow& r : kProcAmp) {
        SCOPED_TRACE(::testing::Message() << "register " << r.reg << " shift " << r.shift);
        // A zero start lets the check compare the whole word, so a setter that spills into the
        // neighbouring field fails.
        Poke(r.reg, 0);
        // The pattern is cut to the field width: mask 0xFFF0000 with shift 16 gives 0x5A5 and an
        // expected word of 0x05A50000.
        const uint32_t value = 0xA5A5A5A5 & (r.mask >> r.shift);
        ASSERT_TRUE(((*card).*r.write)(value));
        EXPECT_EQ(Peek(r.reg), (value << r.shift) & r.mask);
        uint32_t back = 0;
        ASSERT_TRUE(((*card).*r.read)(back));
        EXPECT_EQ(back, value);
    }
}
