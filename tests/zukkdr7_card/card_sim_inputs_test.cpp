// The simulated card's derived registers as the card class reads them: input
// status per input, transmitters, temperature, firmware date, line counter.
#include "cardfixture.h"
#include "kdr7simstage2api.h"

namespace {

// The tests feed signals, transmitter settings or a stuck flash into the simulated card and check
// the registers it derives from them. InputRow pairs a video format with the status byte and 3G
// flag expected for it, and the first test applies each row to all eight inputs. Later tests set
// the transmit bits in register 256 and show that status, statistics and input verticals fall
// silent together. The final tests read values the simulator supplies by itself, including a
// firmware header read word by word.
struct InputRow {
    KDR7VideoFormat format;
    uint32_t status;  // odd-input layout
    bool g3;
};

TEST_F(CardTest, InputStatusOfEveryInput)
{
    OpenAs();
    const uint32_t regs[4] = {22, 288, 458, 459};
    const uint32_t g3Regs[8] = {232, 232, 287, 287, 457, 457, 457, 457};
    // The 3G flags are laid out unevenly: inputs 1 to 4 use two registers with bits 0 and 8, while
    // inputs 5 to 8 share register 457 at bits 0, 8, 16 and 24.
    const uint32_t g3Bits[8] = {0, 8, 0, 8, 0, 8, 16, 24};
    for (const InputRow& row : {InputRow{KDR7_FORMAT_1080p_5994_A, 0xC2, true},
                                InputRow{KDR7_FORMAT_1080i_5994, 0x44, false},
                                InputRow{KDR7_FORMAT_1080p_5994_B, 0x44, true},  // level B reads as 1080i
                                InputRow{KDR7_FORMAT_UNKNOWN, 0x00, false}}) {
        SCOPED_TRACE(row.format);
        for (unsigned input = 1; input <= 8; ++input)
            sim->SetInputSignal(0, input, row.format);
        for (unsigned input = 1; input <= 8; ++input) {
            // Two inputs share a status register, the odd one in the low byte and the even one in
            // the next. Input 4 gives index (4 - 1) / 2 = 1, so register 288, shifted by 8.
            const uint32_t reg = regs[(input - 1) / 2];
            const bool even = input % 2 == 0;
            EXPECT_EQ((Peek(reg) >> (even ? 8 : 0)) & 0xFF, row.status) << "input " << input;
            EXPECT_EQ((Peek(g3Regs[input - 1]) >> g3Bits[input - 1]) & 1, row.g3 ? 1u : 0u) << "input " << input;
        }
    }
    uint32_t status = 0;
    EXPECT_TRUE(card->ReadInput78StatusRegister(&status));
}

TEST_F(CardTest, UltraHDSignalReadsAsFourQuarterLinks)
{
    OpenAs();
    for (unsigned input = 5; input <= 8; ++input)
        sim->SetInputSignal(0, input, KDR7_FORMAT_3840x2160p_5994);
    // Each input reports 0xC2, the status of a 1080p level A signal, and one register holds two
    // inputs.
    EXPECT_EQ(Peek(458) & 0xFFFF, 0xC2C2u);
    EXPECT_EQ(Peek(459) & 0xFFFF, 0xC2C2u);
}

TEST_F(CardTest, ATransmittingConnectorReportsNoSignal)
{
    OpenAs();
    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080p_5994_A);
    sim->SetInputSignal(0, 5, KDR7_FORMAT_1080p_5994_A);
    Poke(256, (1u << 28) | (1u << 24));  // connectors 1 and 5 transmit
    EXPECT_EQ(Peek(22) & 0xFF, 0u);
    EXPECT_EQ(Peek(458) & 0xFF, 0u);
    EXPECT_EQ(Peek(232) & 1, 0u);
    KDR7SDIInStatistics stats;
    ASSERT_TRUE(card->KDR7Message(reinterpret_cast<KDR7_HEADER*>(&stats)));
    EXPECT_EQ(stats[0].mLocked, 0u) << "connector 1 transmits";
    EXPECT_EQ(stats[4].mLocked, 0u) << "connector 5 transmits";
    // Clearing the transmit bits brings the signal back without setting it again, so the simulator
    // kept it while the connector was transmitting.
    Poke(256, 0);
    EXPECT_EQ(Peek(22) & 0xFF, 0xC2u);
    ASSERT_TRUE(card->KDR7Message(reinterpret_cast<KDR7_HEADER*>(&stats)));
    EXPECT_EQ(stats[0].mLocked, 1u);
}

TEST_F(CardTest, TemperatureDateAndLineCounter)
{
    OpenAs();
    const uint32_t t = Peek(119);
    // The reading is ten bits wide from bit 6, in kelvin steps of 503.975 / 1024, about 0.49
    // degrees. A raw value of 646 gives roughly 44.8, and the tolerance is about one step.
    const double celsius = ((t >> 6) & 0x3FF) * 503.975 / 1024 - 273.15;
    EXPECT_NEAR(celsius, 44.8, 0.5);
    EXPECT_EQ(Peek(88), 0x20240115u);
    // Decimal digits are stored one per hex digit, so 0x00123000 stands for 12:30:00, the time
    // that the flash header also carries.
    EXPECT_EQ(Peek(89), 0x00123000u);
    EXPECT_EQ(Field(17, 0x200, 9), 1u);
    uint32_t first = 0, line = 0;
    ASSERT_TRUE(card->ReadRegister(18, first));
    int reads = 0;
    do {
        ASSERT_TRUE(card->ReadRegister(18, line));
    } while (line == first && ++reads < 1000002);
    EXPECT_NE(line, first) << "the line counter must move on a still clock too";
}

}  // namespace

namespace {

TEST_F(CardTest, ATransmittingConnectorRaisesNoInputVerticals)
{
    OpenAs();
    sim->SetInputSignal(0, 2, KDR7_FORMAT_1080p_5994_A);
    // This wait must succeed first, so that the later time-out is due to the transmit bit and not
    // to a missing signal.
    EXPECT_TRUE(RunWithClock([this] { return card->WaitForInputVerticalInterrupt(KDR7_CHANNEL2, 1); }, kFieldNs));
    Poke(256, 1u << 29);  // connector 2 transmits
    EXPECT_FALSE(RunWithClock([this] { return card->WaitForInputVerticalInterrupt(KDR7_CHANNEL2, 1); }, kTimeoutNs));
}

TEST_F(CardTest, FlashHeaderOfTheInstalledFirmware)
{
    OpenAs();
    ASSERT_TRUE(card->WriteRegister(59, 0));
    ASSERT_TRUE(card->WriteRegister(58, 0x17));
    std::string header;
    for (uint32_t address = 0; address < 256; address += 4) {
        uint32_t word = 0;
        ASSERT_TRUE(card->ReadFlashULWord(address, word, 1000));
        if (address == 0) {
            EXPECT_EQ(word, 0xF00F0900u);
        }
        for (int i = 0; i < 4; ++i)
            header.push_back(char(word >> (8 * i)));
    }
    // The explicit length of 13 is needed because the text contains a zero byte. The literal is
    // split after \x0b, since the digits that follow would otherwise be read as part of the hex
    // escape.
    EXPECT_NE(header.find(std::string("c\0\x0b" "2024/01/15", 13)), std::string::npos);
    EXPECT_NE(header.find(std::string("d\0\x09" "12:30:00", 11)), std::string::npos);
    EXPECT_NE(header.find("\xFF\xFF\xFF\xFF\xAA\x99\x55\x66"), std::string::npos);

    auto stuck = KDR7SimGetSetFlashStuckBusy();
    ASSERT_NE(stuck, nullptr);
    stuck(0, 1);
    uint32_t word = 0;
    // With the flash held busy the read gives up and returns false rather than waiting for ever;
    // the busy state is then released.
    EXPECT_FALSE(card->ReadFlashULWord(0, word, 1000));
    stuck(0, 0);
}

}  // namespace
