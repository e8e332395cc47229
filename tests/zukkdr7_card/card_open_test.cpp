// Opening a card and its identity: index limits, specification trimming,
// serial-number and version texts, index checks, the frame-buffer cache.
#include <sstream>

#include "cardfixture.h"
#include "kdr7devicenames.h"
#include "system/zukdebugcapture.h"

namespace {

// These tests cover how a card object comes into being and what it says about itself. They open
// cards by index or through the fixture, plant identity values with simulator setters, Poke or
// forced failures, and compare the texts and numbers the getters return. Several values are
// changed while the card stays open, so those checks also show that the getters read the hardware
// again at each call. The last test needs no card and checks just the stream output of sets.
TEST_F(CardTest, OpensByIndexAndRefusesIndex32)
{
    CKDR7Card first(0, "");
    EXPECT_TRUE(first.IsOpen());
    EXPECT_EQ(first.GetIndexNumber(), 0u);
    CKDR7Card second(1, " \t \r\n");  // blanks only: opened by index
    EXPECT_TRUE(second.IsOpen());
    EXPECT_EQ(second.GetIndexNumber(), 1u);
    CKDR7Card beyond(32, "");
    EXPECT_FALSE(beyond.IsOpen());
    CKDR7Card closed;
    EXPECT_FALSE(closed.IsOpen());
    // A getter on a card that was never opened answers with its "none" value.
    EXPECT_EQ(closed.GetBreakoutHardware(), KDR7_BreakoutNone);
}

TEST_F(CardTest, FailedOpenLeavesTheCardClosedAndReopenable)
{
    // The constructor uses up the one forced failure, so the Open call on the same object then
    // succeeds.
    sim->FailOpen(0, 1);
    CKDR7Card c(0, "");
    EXPECT_FALSE(c.IsOpen());
    EXPECT_TRUE(c.Open(uint16_t(0)));
}

TEST_F(CardTest, SerialNumberTextsPerCardAndModelPrefix)
{
    OpenAs();
    std::string serial;
    EXPECT_TRUE(card->GetSerialNumberString(serial));
    EXPECT_EQ(serial, "SIM00000");
    CKDR7Card other(1, "");
    EXPECT_TRUE(other.GetSerialNumberString(serial));
    EXPECT_EQ(serial, "SIM00001");

    struct Row {
        KDR7DeviceID model;
        const char* expected;
    };
    for (const Row& r : {Row{DEVICE_ID_QOX3, "7SIM00000"}, Row{DEVICE_ID_QO4KPLUS, "5SIM00000"},
                         Row{DEVICE_ID_QOIP_2022, "6SIM00000"}}) {
        // The board ID changes under a card that is already open, and the prefix follows it: the
        // model is looked up when the text is built, not kept from the opening.
        sim->SetBoardID(0, r.model);
        EXPECT_TRUE(card->GetSerialNumberString(serial));
        EXPECT_EQ(serial, r.expected);
    }
}

TEST_F(CardTest, InvalidSerialNumbersReadAsInvalid)
{
    OpenAs();
    std::string serial;
    // The text starts with the lowest byte, so 0x30303021 begins with '!' followed by zeros. One
    // character that is not accepted voids the whole serial number, as does a word of 0.
    for (uint32_t low : {0u, 0x30303021u /* '!' first */}) {
        Poke(54, low);
        EXPECT_FALSE(card->GetSerialNumberString(serial)) << std::hex << low;
        EXPECT_EQ(serial, "INVALID?");
    }
    sim->FailRegisterRead(0, 54, -1);
    EXPECT_EQ(card->GetSerialNumberLow(), 0u);
}

TEST_F(CardTest, DriverVersionTexts)
{
    OpenAs();
    struct Row {
        uint32_t word;
        const char* text;
    };
    // The build number fills bits 0 to 9, point starts at bit 10, minor at 16 and major at 22. The
    // two top bits select the separator before the build: 0 gives a dot, 1 'b', 2 'a' and 3 'd'.
    const uint32_t base = (17u << 22) | (1u << 16) | (0u << 10) | 12u;
    for (const Row& r : {Row{base, "17.1.0.12"}, Row{base | (1u << 30), "17.1.0b12"}, Row{base | (2u << 30), "17.1.0a12"},
                         Row{base | (3u << 30), "17.1.0d12"}, Row{0, ""}}) {
        sim->SetDriverVersion(0, r.word);
        EXPECT_EQ(card->GetDriverVersionString(), r.text) << std::hex << r.word;
    }
    uint16_t major = 9, minor = 9, point = 9, build = 9;
    // The last row left the version word at 0, so this call fails, and it still clears all four
    // outputs from 9 to 0.
    EXPECT_FALSE(card->GetDriverVersionComponents(major, minor, point, build));
    EXPECT_EQ(major + minor + point + build, 0);
}

TEST_F(CardTest, IdentityFromTheSimulatedRegisters)
{
    OpenAs();
    EXPECT_EQ(card->GetDeviceVersion(), 1u);
    EXPECT_EQ(card->GetPCIFPGAVersion(), 0x42u);
    // The text is hexadecimal without a prefix, so 0x42 prints as 42.
    EXPECT_EQ(card->GetPCIFPGAVersionString(), "42");
    EXPECT_EQ(card->GetDisplayName(), KDR7DeviceIDToString(card->GetDeviceID(), false) + " - 0");
    EXPECT_EQ(card->GetDeviceVersionString(), card->GetModelName());
    sim->FailRegisterRead(0, 48, 1);
    // A failed read still yields a text, ffff, which callers can mistake for a version unless they
    // check for it.
    EXPECT_EQ(card->GetPCIFPGAVersionString(), "ffff");
    uint32_t status = 0;
    EXPECT_FALSE(card->ReadStatusRegister(nullptr));
    EXPECT_TRUE(card->ReadStatusRegister(&status));
    EXPECT_EQ(status & 0xF, 1u);
}

TEST_F(CardTest, OutputSpigotFourCountsOnlyWithTheMonitorOutput)
{
    // Spigots count from 0, so with four outputs index 3 is the last regular one and index 4 can
    // only be the monitor output. Either model may be absent, and its half is then passed over.
    const KDR7DeviceID withMonitor = FindModel([](KDR7DeviceID id) {
        return KDR7DeviceGetNumVideoOutputs(id) == 4 && KDR7DeviceCanDoWidget(id, KDR7_WgtSDIMonOut1);
    });
    const KDR7DeviceID without = FindModel([](KDR7DeviceID id) {
        return KDR7DeviceGetNumVideoOutputs(id) == 4 && !KDR7DeviceCanDoWidget(id, KDR7_WgtSDIMonOut1);
    });
    if (withMonitor != DEVICE_ID_NOTFOUND) {
        OpenAs(withMonitor);
        EXPECT_FALSE(card->IS_OUTPUT_SPIGOT_INVALID(3));
        EXPECT_FALSE(card->IS_OUTPUT_SPIGOT_INVALID(4));
        EXPECT_TRUE(card->IS_OUTPUT_SPIGOT_INVALID(5));
    }
    if (without != DEVICE_ID_NOTFOUND) {
        OpenAs(without);
        EXPECT_TRUE(card->IS_OUTPUT_SPIGOT_INVALID(4));
    }
    OpenAs();
    EXPECT_TRUE(card->IS_CHANNEL_VALID(KDR7_CHANNEL8));
    EXPECT_TRUE(card->IS_CHANNEL_INVALID(KDR7_CHANNEL_INVALID));
}

TEST_F(CardTest, OpeningASoftwareSizedCardWritesNothingAndTakesTheSizeFromHardware)
{
    const KDR7DeviceID model = FindModel(KDR7DeviceSoftwareCanChangeFrameBufferSize);
    if (model == DEVICE_ID_NOTFOUND)
        GTEST_SKIP() << "no model lets software size its frame buffers";
    sim->SetBoardID(0, model);
    // Size code 1 and bit 29 are planted before the card opens, because the opening must find them
    // there and take them over.
    Poke(1, (Peek(1) & ~0x300000u) | (1u << 20) | (1u << 29));  // 4 MB, chosen by software
    sim->ResetCounters();
    OpenAs(model);
    EXPECT_EQ(sim->Counters(0).registerWrites, 0u);
    EXPECT_EQ(card->GetFrameBufferSize(), 0x400000u);
    EXPECT_EQ(card->GetNumFrameBuffers(), 2 * KDR7DeviceGetNumberFrameBuffers(model));
}

TEST_F(CardTest, OpeningAModelSizedCardTakesTheSizeFromTheModelTables)
{
    OpenAs();
    const KDR7DeviceID id = card->GetDeviceID();
    // The simulated card starts in 1080i with 10-bit YCbCr on channel 1.
    EXPECT_EQ(card->GetFrameBufferSize(), KDR7DeviceGetFrameBufferSize(id, KDR7_FG_1920x1080, KDR7_FBF_10BIT_YCBCR));
    EXPECT_EQ(card->GetNumFrameBuffers(),
              KDR7DeviceGetNumberFrameBuffers(id, KDR7_FG_1920x1080, KDR7_FBF_10BIT_YCBCR));
}

TEST_F(CardTest, SetPrinters)
{
    std::ostringstream pairs, quads, bytes;
    pairs << std::set<KDR7AudioChannelPair>();
    quads << std::set<KDR7Audio4ChannelSelect>();
    // The 10 printed after the set shows that the printer puts the stream back to decimal; left in
    // hex it would come out as A.
    bytes << std::set<uint8_t>{0x0A, 0xFF} << 10;
    EXPECT_EQ(pairs.str(), "(none)");
    EXPECT_EQ(quads.str(), "");
    EXPECT_EQ(bytes.str(), "0x0A, 0xFF10");
}

}  // namespace
