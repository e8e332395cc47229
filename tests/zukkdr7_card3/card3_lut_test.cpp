// LUT control, table transfer through the simulated card's LUT memory, and
// the generated gamma and range tables.
#include <cmath>

#include "cardfixture.h"
#include "system/zukdebugcapture.h"

namespace {

// The formula makes a misplaced entry or a swapped table visible. With seed 1 and mask 0x3FF,
// entry 0 is 131 and entry 8 is 56 + 131 + 1 = 188. The next seed moves each entry on by 131,
// wrapped by the mask, so tables from neighbouring seeds differ at every index.
std::vector<uint16_t> Ramp(uint32_t entries, uint32_t seed, uint32_t mask)
{
    std::vector<uint16_t> t(entries);
    for (uint32_t i = 0; i < entries; ++i)
        t[i] = static_cast<uint16_t>((i * 7 + seed * 131 + (i >> 3)) & mask);
    return t;
}

class LutTest : public CardTest {
   protected:
    // Asking for version 1 accepts a model whose LUT version is anything but 2, so minLuts of at
    // least 1 is what rules out models without LUTs. The skip returns from this helper only, so a
    // test must check IsSkipped() and return before it uses the card.
    void OpenVersion(uint32_t version, uint16_t minLuts)
    {
        const KDR7DeviceID id = FindModel([=](KDR7DeviceID m) {
            return (KDR7DeviceGetLUTVersion(m) == 2) == (version == 2) && KDR7DeviceGetNumLUTs(m) >= minLuts;
        });
        if (id == DEVICE_ID_NOTFOUND)
            GTEST_SKIP() << "no model with version-" << version << " LUTs";
        OpenAs(id);
    }
    // Opens a LUT bank to the host the way the downloads do.
    void OpenBank(KDR7Channel lut, int bank)
    {
        // A finished download has cleared the enable bit, so it is set again before the table
        // registers are used.
        ASSERT_TRUE(card->SetLUTEnable(true, lut));
        // Banks are numbered two per LUT. KDR7_CHANNEL3 has the value 2, so its bank 1 is 2 * 2 +
        // 1 = 5.
        ASSERT_TRUE(card->SetColorCorrectionHostAccessBank(KDR7ColorCorrectionHostAccessBank(2 * lut + bank)));
    }
    // Bit 28 of register 376 switches the mode. The same register holds the LUT enable and bank
    // bits, so the other bits are read first and written back unchanged.
    void TwelveBitMode(bool on) { Poke(376, (Peek(376) & ~0x10000000u) | (on ? 0x10000000u : 0)); }
};

}  // namespace

// A table set downloaded into one bank reads back equal from that bank only.
TEST_F(LutTest, TenBitTablesRoundTripThroughTheirBank)
{
    OpenVersion(2, 4);
    if (IsSkipped())
        return;
    // Three seeds, so that a download which exchanged two colours could not read back equal.
    const auto r = Ramp(1024, 1, 0x3FF), g = Ramp(1024, 2, 0x3FF), b = Ramp(1024, 3, 0x3FF);
    ASSERT_TRUE(card->DownloadLUTToHW(r, g, b, KDR7_CHANNEL3, 1));
    EXPECT_EQ(Field(376, 0xFF, 0), 0u) << "the download disables the LUT again";
    OpenBank(KDR7_CHANNEL3, 1);
    std::vector<uint16_t> r2, g2, b2;
    ASSERT_TRUE(card->ReadLUTTables(r2, g2, b2));
    EXPECT_EQ(r2, r);
    EXPECT_EQ(g2, g);
    EXPECT_EQ(b2, b);
    // Only the host-access bank changes here; the LUT stays enabled from OpenBank, so the second
    // read differs from the first by nothing but the bank.
    ASSERT_TRUE(card->SetColorCorrectionHostAccessBank(KDR7_CCHOSTACCESS_CH3BANK0));
    ASSERT_TRUE(card->ReadLUTTables(r2, g2, b2));
    EXPECT_EQ(r2, std::vector<uint16_t>(1024, 0)) << "bank 0 was not written";

    // Packing: entries 2i in bits 6-15, 2i+1 in bits 22-31, 10 bits each.
    std::vector<uint16_t> t(1024, 0);
    t[0] = 0x3FF;
    t[1] = 0x001;
    // One bit more than an entry can hold: the write must cut it to 0x3FF and not let it spill
    // into the neighbouring field.
    t[2] = 0x7FF;
    ASSERT_TRUE(card->WriteLUTTables(t, t, t));
    // 0x3FF << 6 is 0xFFC0 and 0x001 << 22 is 0x400000, together 0x40FFC0. With two entries to a
    // word a table takes 512 registers, so the three start at 512, 1024 and 1536.
    EXPECT_EQ(Peek(512), 0x40FFC0u);
    EXPECT_EQ(Peek(1024), 0x40FFC0u);
    // The second word of the third table holds entries 2 and 3, that is the cut 0x3FF and a zero.
    EXPECT_EQ(Peek(1537), 0x3FFu << 6);
}

TEST_F(LutTest, TwelveBitTablesRoundTripPlaneByPlane)
{
    OpenVersion(2, 2);
    if (IsSkipped())
        return;
    // The mode must be on before the download, because the 12-bit calls refuse to work without it,
    // as the end of this test shows.
    TwelveBitMode(true);
    const auto r = Ramp(4096, 4, 0xFFF), g = Ramp(4096, 5, 0xFFF), b = Ramp(4096, 6, 0xFFF);
    ASSERT_TRUE(card->Download12BitLUTToHW(r, g, b, KDR7_CHANNEL2, 0));
    OpenBank(KDR7_CHANNEL2, 0);
    std::vector<uint16_t> r2, g2, b2;
    ASSERT_TRUE(card->Read12BitLUTTables(r2, g2, b2));
    EXPECT_EQ(r2, r);
    EXPECT_EQ(g2, g);
    EXPECT_EQ(b2, b);
    std::vector<double> rd, gd, bd;
    // The double getter must return the same codes as the integer reader, without scaling them.
    ASSERT_TRUE(card->Get12BitLUTTables(rd, gd, bd));
    ASSERT_EQ(rd.size(), 4096u);
    EXPECT_EQ(rd[4095], double(r[4095]));

    // 12-bit packing: red 0x123 and 0xABC as pair 0 under plane 3.
    std::vector<uint16_t> t(4096, 0);
    t[0] = 0x123;
    t[1] = 0xABC;
    ASSERT_TRUE(card->Write12BitLUTTables(t, t, t));
    // The planes share one register window at 0x3800, so a plane has to be selected before Peek
    // can tell which colour it sees.
    ASSERT_TRUE(card->Set12BitLUTPlaneSelect(KDR7_LUTPLANE_RED));
    // The even entry sits in the low half and the odd one in the high half: 0xABC << 16 | 0x123.
    EXPECT_EQ(Peek(0x3800), 0x0ABC0123u);

    // 10-bit tables on a 12-bit card: each entry becomes four entries x 4.
    std::vector<uint16_t> ten(1024, 0);
    ten[0] = 0x3FF;
    ASSERT_TRUE(card->WriteLUTTables(ten, ten, ten));
    ASSERT_TRUE(card->Set12BitLUTPlaneSelect(KDR7_LUTPLANE_GREEN));
    // 0x3FF * 4 is 0xFFC, and entry 0 of the 10-bit table fills entries 0 to 3, which are the
    // first two words. Word 0x3802 holds entries 4 and 5, which come from the zero in ten[1].
    EXPECT_EQ(Peek(0x3800), 0xFFC0FFCu);
    EXPECT_EQ(Peek(0x3801), 0xFFC0FFCu);
    EXPECT_EQ(Peek(0x3802), 0u);
    ASSERT_TRUE(card->Read12BitLUTTables(r2, g2, b2));
    EXPECT_EQ(g2[3], 0xFFCu);
    EXPECT_EQ(g2[4], 0u);

    // Without 12-bit mode the 12-bit forms refuse, writing nothing.
    TwelveBitMode(false);
    // Counted after the mode bit has been changed, so only a write by one of the refused calls
    // could move the number.
    const auto writes = sim->Counters(0).registerWrites;
    EXPECT_FALSE(card->Write12BitLUTTables(t, t, t));
    EXPECT_FALSE(card->Set12BitLUTPlaneSelect(KDR7_LUTPLANE_RED));
    EXPECT_EQ(sim->Counters(0).registerWrites, writes);
}

TEST_F(LutTest, LoadRoundsAndClampsAndReportsBadInput)
{
    OpenVersion(2, 1);
    if (IsSkipped())
        return;
    OpenBank(KDR7_CHANNEL1, 0);
    std::vector<double> t(1024, 100.0);
    // A half rounds up to 512. The next entry would round to 1024, which no longer fits in ten
    // bits, so the limit has to hold after rounding too.
    t[0] = 511.5;
    t[1] = 1023.6;
    t[2] = 2000.0;
    t[3] = -0.4;
    // NaN compares false with any bound, so ordinary range checks let it through, and converting
    // it to an integer is undefined in C++. The load has to turn it into 0 explicitly.
    t[4] = std::nan("");
    t[5] = -1e30;
    ASSERT_TRUE(card->LoadLUTTables(t, t, t));
    std::vector<double> r, g, b;
    ASSERT_TRUE(card->GetLUTTables(r, g, b));
    EXPECT_EQ(r[0], 512.0);
    EXPECT_EQ(r[1], 1023.0);
    EXPECT_EQ(r[2], 1023.0);
    EXPECT_EQ(r[3], 0.0);
    EXPECT_EQ(r[4], 0.0);
    EXPECT_EQ(r[5], 0.0);
    EXPECT_EQ(b[6], 100.0);

    ZUKDebugCapture capture;
    // The calls below must fail before their first register write. That includes the enable and
    // bank selection a download starts with, since those are register writes as well.
    const auto writes = sim->Counters(0).registerWrites;
    // One entry short in a single table is enough for refusal, and the message gives the three
    // lengths.
    std::vector<uint16_t> shortRed(1023, 1), full(1024, 1);
    EXPECT_FALSE(card->WriteLUTTables(shortRed, full, full));
    EXPECT_TRUE(capture.Contains("WriteLUTTables: Size error (< 1024): R=1023 G=1024 B=1024"));
    EXPECT_FALSE(card->DownloadLUTToHW(full, full, full, KDR7_CHANNEL1, 2));
    EXPECT_TRUE(capture.Contains("Bad bank value (> 1): 2"));
    EXPECT_FALSE(card->DownloadLUTToHW(full, full, full, KDR7_CHANNEL1, -1));
    EXPECT_FALSE(card->DownloadLUTToHW(full, full, full, KDR7_CHANNEL_INVALID, 0));
    EXPECT_TRUE(capture.Contains("Bad LUT/channel (> 7): 8"));
    EXPECT_FALSE(card->DownloadLUTToHW(nullptr, KDR7_CHANNEL1, 0));
    EXPECT_EQ(sim->Counters(0).registerWrites, writes);

    // All-zero tables are written with a warning.
    std::vector<uint16_t> zeros(1024, 0);
    EXPECT_TRUE(card->WriteLUTTables(zeros, zeros, zeros));
    EXPECT_TRUE(capture.Contains("All zero LUT table values!"));
    // A failed read: false, three tables of zeros.
    sim->FailRegisterRead(0, 1100, 1);
    EXPECT_FALSE(card->GetLUTTables(r, g, b));
    EXPECT_EQ(r, std::vector<double>(1024, 0.0));
    EXPECT_TRUE(capture.Contains("1 ReadRegister calls failed"));
}

// A table reader that hands back tables whose lengths do not agree: the
// double-table getters refuse them and name the lengths.
TEST(LutTables, MismatchedReadTablesAreRefused)
{
    // Overriding the virtual reader lets GetLUTTables run without an opened device, and green sets
    // the one length that varies.
    struct Uneven : CKDR7Card {
        size_t green = 1000;
        bool ReadLUTTables(std::vector<uint16_t>& r, std::vector<uint16_t>& g, std::vector<uint16_t>& b) override
        {
            r.assign(1024, 1);
            g.assign(green, 1);
            b.assign(1024, 1);
            return true;
        }
    } card;
    ZUKDebugCapture capture;
    std::vector<double> r, g, b;
    EXPECT_FALSE(card.GetLUTTables(r, g, b));
    EXPECT_TRUE(capture.Contains("GetLUTTables: Unexpected size mismatch: R(1024)!=G(1000)!=B(1024)"));
    // The refused call still hands out a full table of 1024 zeros, not the 1000 entries that were
    // read.
    EXPECT_EQ(g, std::vector<double>(1024, 0.0));
    // The same object passes once the lengths agree, which leaves the length as the only cause of
    // the refusal above.
    card.green = 1024;
    ASSERT_TRUE(card.GetLUTTables(r, g, b));
    EXPECT_EQ(g, std::vector<double>(1024, 1.0));
}

// Version-2 banks and enables: one control register, a bit per LUT.
TEST_F(LutTest, VersionTwoBanksAndEnables)
{
    OpenVersion(2, 8);
    if (IsSkipped())
        return;
    // Within register 376 the enable bits start at bit 0, the host-access banks at bit 8 and the
    // output banks at bit 16, one bit per LUT. Channel 7 has the value 6, hence bit 14; channel 6
    // below has the value 5, hence output bit 21.
    ASSERT_TRUE(card->SetLUTV2HostAccessBank(KDR7_CCHOSTACCESS_CH7BANK1));
    EXPECT_EQ(Field(376, 1u << 14, 14), 1u);
    KDR7ColorCorrectionHostAccessBank bank = KDR7_CCHOSTACCESS_CH1BANK0;
    ASSERT_TRUE(card->GetColorCorrectionHostAccessBank(bank, KDR7_CHANNEL7));
    EXPECT_EQ(bank, KDR7_CCHOSTACCESS_CH7BANK1);
    // Eight LUTs with two banks use the values 0 to 15, so 16 is the first one out of range.
    EXPECT_FALSE(card->SetLUTV2HostAccessBank(KDR7ColorCorrectionHostAccessBank(16)));
    ASSERT_TRUE(card->SetColorCorrectionOutputBank(KDR7_CHANNEL6, 1));
    EXPECT_EQ(Field(376, 1u << 21, 21), 1u);

    ZUKDebugCapture capture;
    // LUTs 1 and 2 are already on. The warning quotes the bits as they were before the write,
    // 0x0003, and enabling LUT 3 adds its bit without clearing the others, giving 0x07.
    Poke(376, 0x03);
    ASSERT_TRUE(card->SetLUTEnable(true, KDR7_CHANNEL3));
    EXPECT_TRUE(capture.Contains(" Setting V2 LUT3 Enable bit: multiple Enable bits set: 0x0003"));
    EXPECT_FALSE(capture.Contains("Enable bit already"));
    EXPECT_EQ(Field(376, 0xFF, 0), 0x07u);
    capture.Clear();
    // Only LUT 3's own bit is set beforehand. That brings both messages, so the "multiple" line
    // depends on some enable bit being set before the call, not on another LUT's bit.
    Poke(376, 0x04);
    ASSERT_TRUE(card->SetLUTEnable(true, KDR7_CHANNEL3));
    EXPECT_TRUE(capture.Contains(" V2 LUT3 Enable bit already set"));
    EXPECT_TRUE(capture.Contains("multiple Enable bits set: 0x0004"));
    capture.Clear();
    // Clearing a bit that is already clear still succeeds, and the second message names what
    // remains on, here LUT 2.
    Poke(376, 0x02);
    ASSERT_TRUE(card->SetLUTEnable(false, KDR7_CHANNEL1));
    EXPECT_TRUE(capture.Contains(" V2 LUT1 Enable bit already clear"));
    EXPECT_TRUE(capture.Contains(" Clearing V2 LUT1 Enable bit: still has Enable bit(s) set: 0x0002"));
    sim->FailRegisterWrite(0, 376, 1);
    EXPECT_FALSE(card->SetLUTEnable(true, KDR7_CHANNEL2));
    EXPECT_TRUE(capture.Contains(" WriteRegister kRegLUTV2Control failed, enable=1"));
    EXPECT_FALSE(card->SetLUTEnable(true, KDR7_CHANNEL_INVALID));
    EXPECT_TRUE(capture.Contains("SetLUTEnable: Bad LUT number (> 7): 8"));
}

// A failed read of the version-2 host-access bank: LUTs 2 to 8 report their bank-0 value,
// LUT 1's output is left as the caller had it.
TEST_F(LutTest, VersionTwoHostAccessBankAfterAFailedRead)
{
    OpenVersion(2, 8);
    if (IsSkipped())
        return;
    Poke(376, Peek(376) | 0xFF00u);  // every LUT's host-access bit: bank 1
    const struct {
        KDR7Channel lut;
        KDR7ColorCorrectionHostAccessBank expected;
    } cases[] = {
        {KDR7_CHANNEL1, KDR7_CCHOSTACCESS_CH5BANK1},  // unchanged: the caller's value
        {KDR7_CHANNEL2, KDR7_CCHOSTACCESS_CH2BANK0},
        {KDR7_CHANNEL5, KDR7_CCHOSTACCESS_CH5BANK0},
        {KDR7_CHANNEL8, KDR7_CCHOSTACCESS_CH8BANK0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lut);
        // Preset anew on each pass to bank 1 of LUT 5, which equals none of the bank-0 answers, so
        // an untouched output can be told from a written one.
        KDR7ColorCorrectionHostAccessBank bank = KDR7_CCHOSTACCESS_CH5BANK1;
        // Just one read fails, so the second call below reads the real register and reports bank
        // 1, for LUT 8 the value 2 * 7 + 1 = 15.
        sim->FailRegisterRead(0, 376, 1);
        EXPECT_FALSE(card->GetLUTV2HostAccessBank(bank, c.lut));
        EXPECT_EQ(bank, c.expected);
        ASSERT_TRUE(card->GetLUTV2HostAccessBank(bank, c.lut));
        EXPECT_EQ(bank, KDR7ColorCorrectionHostAccessBank(2 * c.lut + 1));
    }
}

// Version-1 host access: registers 0 and 68, in a fixed order.
TEST_F(LutTest, VersionOneHostAccessBank)
{
    OpenVersion(1, 1);
    if (IsSkipped())
        return;
    // On these models, choosing a bank of a lower LUT also drops the LUT 5 access bit, bit 28 of
    // register 68. On the others that bit stays as it was, so the expectation depends on the
    // model.
    const bool clearsLut5 = KDR7DeviceGetNumLUTs(card->GetDeviceID()) == 5 ||
                            card->GetDeviceID() == DEVICE_ID_QO4KUFC;
    // Set beforehand, since otherwise a cleared bit and one that was never touched would look the
    // same.
    Poke(68, 1u << 28);
    ASSERT_TRUE(card->SetColorCorrectionHostAccessBank(KDR7_CCHOSTACCESS_CH3BANK1));
    EXPECT_EQ(Field(68, 1u << 28, 28), clearsLut5 ? 0u : 1u);
    EXPECT_EQ(Field(68, 1u << 29, 29), 1u);
    // CH3BANK1 is 5 and the banks of LUTs 3 and 4 begin at 4, so the two-bit field receives 5 - 4
    // = 1.
    EXPECT_EQ(Field(68, 0xC0000000, 30), 1u);
    KDR7ColorCorrectionHostAccessBank bank = KDR7_CCHOSTACCESS_CH1BANK0;
    // Asked about LUT 4, the getter answers with LUT 3's bank: the field shared by these two LUTs
    // holds a single selection.
    ASSERT_TRUE(card->GetColorCorrectionHostAccessBank(bank, KDR7_CHANNEL4));
    EXPECT_EQ(bank, KDR7_CCHOSTACCESS_CH3BANK1);
    // Raises the two bank bits in register 0 so that the LUT 5 selection can be seen to clear
    // them, along with bit 29 of register 68.
    Poke(0, 0xC0000000 | Peek(0));
    ASSERT_TRUE(card->SetColorCorrectionHostAccessBank(KDR7_CCHOSTACCESS_CH5BANK1));
    EXPECT_EQ(Field(68, 1u << 29, 29), 0u);
    EXPECT_EQ(Field(0, 0xC0000000, 30), 0u);
    EXPECT_EQ(Field(68, 1u << 28, 28), 1u);
    EXPECT_EQ(Field(68, 1u << 20, 20), 1u);
    const auto writes = sim->Counters(0).registerWrites;
    // Version 1 has no LUT 6, so both calls must fail without a write, whereas enabling a LUT
    // succeeds although there is nothing to write.
    EXPECT_FALSE(card->SetColorCorrectionHostAccessBank(KDR7_CCHOSTACCESS_CH6BANK0));
    EXPECT_FALSE(card->SetColorCorrectionOutputBank(KDR7_CHANNEL6, 1));
    EXPECT_TRUE(card->SetLUTEnable(true, KDR7_CHANNEL2)) << "version 1 has no enable bit";
    EXPECT_EQ(sim->Counters(0).registerWrites, writes);
    ASSERT_TRUE(card->SetColorCorrectionOutputBank(KDR7_CHANNEL4, 1));
    EXPECT_EQ(Field(69, 1u << 31, 31), 1u);
    ASSERT_TRUE(card->SetColorCorrectionMode(KDR7_CHANNEL5, KDR7_CCMODE_3WAY));
    EXPECT_EQ(Field(69, 0x60000, 17), 3u);
    ASSERT_TRUE(card->SetColorCorrectionSaturation(KDR7_CHANNEL1, 0x2AB));
    EXPECT_EQ(Field(68, 0x3FF, 0), 0x2ABu);
}

// Table locations in frame memory: frame x frame bytes + block x 256 KiB, in words.
TEST_F(LutTest, TableLocationsAndLoadTriggers)
{
    OpenAs();
    ASSERT_TRUE(card->SetFrameBufferSize(KDR7_CHANNEL1, KDR7_FRAMESIZE_8MB));
    ASSERT_TRUE(card->SetQuadFrameEnable(false, KDR7_CHANNEL1));
    ASSERT_TRUE(card->Set3DLUTTableLocation(2, 1));
    // 2 * 0x800000 + 1 * 0x40000 is 0x1040000 bytes, and dividing by 4 gives 0x410000 words.
    EXPECT_EQ(Field(343, 0x3FFFFFFF, 0), 0x410000u);
    ASSERT_TRUE(card->Set1DLUTTableLocation(KDR7_CHANNEL4, 3, 0));
    // The 1D locations have one register per LUT from 2200 on: channel 4 has the value 3, so 2203,
    // and channel 8 uses 2207 further down. A frame of 8 MB is 0x200000 words.
    EXPECT_EQ(Field(2203, 0x3FFFFFFF, 0), 3u * 0x200000u);
    if (card->SetQuadFrameEnable(true, KDR7_CHANNEL1)) {
        bool quad = false;
        // The setter's success alone does not settle it, so the mode is read back first. A quad
        // frame is four times as large: 2 * 0x2000000 + 0x40000 bytes is 0x1010000 words.
        if (card->GetQuadFrameEnable(quad, KDR7_CHANNEL1) && quad) {
            ASSERT_TRUE(card->Set3DLUTTableLocation(2, 1));
            EXPECT_EQ(Field(343, 0x3FFFFFFF, 0), 0x1010000u);
        }
        // Back to 8 MB frames, because the limit computed below divides the memory by 0x800000.
        card->SetQuadFrameEnable(false, KDR7_CHANNEL1);
    }
    // Beyond the card's memory (or the field): refused, nothing written.
    Poke(343, 0);
    const uint64_t memory = KDR7DeviceGetActiveMemorySize(card->GetDeviceID());
    const uint32_t frames = static_cast<uint32_t>(memory / 0x800000);
    // Frames count from 0, so this number is the first frame past the end of memory.
    EXPECT_FALSE(card->Set3DLUTTableLocation(frames, 0));
    // 0x40000000 frames of 0x200000 words make 2^51, whose low 32 bits are zero. Arithmetic in 32
    // bits would take that for location 0 and accept it.
    EXPECT_FALSE(card->Set3DLUTTableLocation(0x40000000, 0)) << "no 32-bit wrap";
    EXPECT_FALSE(card->Set1DLUTTableLocation(KDR7_CHANNEL1, 0, 0xFFFFFFFF));
    EXPECT_EQ(Peek(343), 0u);
    EXPECT_FALSE(card->Set1DLUTTableLocation(KDR7_CHANNEL_INVALID, 0, 0));
    // An unreadable frame size leaves the location alone.
    sim->FailRegisterRead(0, 1, -1);
    EXPECT_FALSE(card->Set3DLUTTableLocation(1, 0));
    sim->ClearFailures();
    EXPECT_EQ(Peek(343), 0u);

    ASSERT_TRUE(card->Load3DLUTTable());
    // The load trigger is bit 31 of the register whose low 30 bits hold the table location.
    EXPECT_EQ(Field(343, 0x80000000, 31), 1u);
    ASSERT_TRUE(card->Load1DLUTTable(KDR7_CHANNEL8));
    EXPECT_EQ(Field(2207, 0x80000000, 31), 1u);
    EXPECT_FALSE(card->Load1DLUTTable(KDR7_CHANNEL_INVALID));
}

// ------------------------------------------------------------ gamma tables

namespace {
// One expected entry of a generated table: the value at index for the given type, direction and
// depth.
struct GammaPoint {
    KDR7LutType type;
    int direction;
    KDR7LutBitDepth depth;
    uint32_t index;
    double value;
};
// RANGE direction 1 squeezes 0..1023 into 64..940; direction 0 undoes it and clamps, so 939 gives
// 875 * 1023 / 876 = 1021.832. The SMPTE power curve leaves codes outside 64..940 alone, as 1000
// shows. The 12-bit full curve is scaled to 4 * 1023 = 4092, not 4095, which is why 4095 maps to
// 4094.454. The numeric types at the end yield the index itself.
const GammaPoint kGammaPoints[] = {
    {KDR7_LUTTYPE_RANGE, 1, KDR7_LUT10Bit, 0, 64.0},
    {KDR7_LUTTYPE_RANGE, 1, KDR7_LUT10Bit, 1023, 940.0},
    {KDR7_LUTTYPE_RANGE, 0, KDR7_LUT10Bit, 63, 0.0},
    {KDR7_LUTTYPE_RANGE, 0, KDR7_LUT10Bit, 64, 0.0},
    {KDR7_LUTTYPE_RANGE, 0, KDR7_LUT10Bit, 939, 1021.832},
    {KDR7_LUTTYPE_RANGE, 0, KDR7_LUT10Bit, 940, 1023.0},
    {KDR7_LUTTYPE_RANGE, 0, KDR7_LUT10Bit, 1023, 1023.0},
    {KDR7_LUTTYPE_POWER_SMPTE, 0, KDR7_LUT10Bit, 64, 64.0},
    {KDR7_LUTTYPE_POWER_SMPTE, 0, KDR7_LUT10Bit, 500, 558.869},
    {KDR7_LUTTYPE_POWER_SMPTE, 0, KDR7_LUT10Bit, 1000, 1000.0},
    {KDR7_LUTTYPE_POWER_FULL, 0, KDR7_LUT10Bit, 512, 580.665},
    {KDR7_LUTTYPE_BT709_FULL, 0, KDR7_LUT10Bit, 512, 540.498},
    {KDR7_LUTTYPE_BT709_FULL, 1, KDR7_LUT10Bit, 512, 484.080},
    {KDR7_LUTTYPE_BT709_SMPTE, 0, KDR7_LUT12Bit, 2000, 2097.438},
    {KDR7_LUTTYPE_POWER_FULL, 0, KDR7_LUT12Bit, 4095, 4094.454},
    {KDR7LutType(0), 0, KDR7_LUT10Bit, 777, 777.0},
    {KDR7LutType(2), 1, KDR7_LUT12Bit, 4095, 4095.0},
    {KDR7LutType(8), 0, KDR7_LUT12Bit, 3000, 3000.0},
};
}  // namespace

TEST(GammaTables, SamplePointsToThreeDecimals)
{
    for (const GammaPoint& p : kGammaPoints) {
        std::vector<double> t;
        ASSERT_TRUE(CKDR7Card::GenerateGammaTable(p.type, p.direction, t, p.depth));
        ASSERT_EQ(t.size(), p.depth == KDR7_LUT12Bit ? 4096u : 1024u);
        // The expected values carry three decimals, so half a unit of the last one is the widest
        // tolerance that makes sense.
        EXPECT_NEAR(t[p.index], p.value, 0.0005)
            << "type " << p.type << " direction " << p.direction << " depth " << p.depth << " index " << p.index;
    }
}

TEST(GammaTables, LongerTablesKeepTheirTailAndCodesRound)
{
    // The -5.0 filler is a value the generator does not produce here, so it marks where writing
    // stopped: entry 1023 is new, entry 1024 is not.
    std::vector<double> t(2000, -5.0);
    ASSERT_TRUE(CKDR7Card::GenerateGammaTable(KDR7LutType(1), 0, t, KDR7_LUT10Bit));
    EXPECT_EQ(t.size(), 2000u);
    EXPECT_EQ(t[1023], 1023.0);
    EXPECT_EQ(t[1024], -5.0);
    // The pointer form cannot resize anything, so the caller must supply room for the 1024 entries
    // it writes at its default depth.
    double array[1024];
    EXPECT_FALSE(CKDR7Card::GenerateGammaTable(KDR7_LUTTYPE_RANGE, 1, nullptr));
    ASSERT_TRUE(CKDR7Card::GenerateGammaTable(KDR7_LUTTYPE_RANGE, 1, array));
    EXPECT_EQ(array[1023], 940.0);

    std::vector<uint16_t> codes;
    ASSERT_TRUE(CKDR7Card::GenerateGammaTable(KDR7_LUTTYPE_POWER_FULL, 0, codes, KDR7_LUT12Bit));
    ASSERT_EQ(codes.size(), 4096u);
    // 4094.454 rounds to the nearest code, 4094.
    EXPECT_EQ(codes[4095], 4094u);
    std::vector<double> d;
    CKDR7Card::GenerateGammaTable(KDR7_LUTTYPE_BT709_FULL, 0, d, KDR7_LUT10Bit);
    // The vector still has 4096 entries from the 12-bit call, so this also shows that a 10-bit
    // table replaces the first 1024 without shrinking it.
    ASSERT_TRUE(CKDR7Card::GenerateGammaTable(KDR7_LUTTYPE_BT709_FULL, 0, codes, KDR7_LUT10Bit));
    EXPECT_EQ(codes.size(), 4096u) << "a longer table keeps its length";
    for (uint32_t i = 0; i < 1024; ++i)
        ASSERT_EQ(codes[i], uint16_t(d[i] + 0.5)) << i;

    ZUKDebugCapture capture;
    std::vector<uint16_t> range;
    ASSERT_TRUE(CKDR7Card::GenerateGammaTable(KDR7_LUTTYPE_RANGE, 0, range, KDR7_LUT10Bit));
    // Entries 0 to 64 map to 0 and entry 65 to 1.17, which rounds to 1. That leaves 1024 - 65 =
    // 959 non-zero codes, below the 1023 the message asks for.
    EXPECT_TRUE(capture.Contains("GenerateGammaTable: 959 non-zero values -- at least 1023"));
}
