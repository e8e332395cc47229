// Opening simulated cards: scan by index, identification, version check,
// frame-buffer geometry and memory windows.
#include "kdr7devicefeatures.h"
#include "simfixture.h"
#include "system/zukdebugcapture.h"

namespace {

using SimOpen = SimTest;

// Scans as a client would, from index 0 upwards until an open fails. There are three interfaces
// for two cards, so the failure at index 2 ends the loop with found at 2 and leaves an object on
// which the state after a failed open can be checked.
TEST_F(SimOpen, ScanByIndexFindsTheTwoDefaultCards)
{
    CKDR7LinuxDriverInterface cards[3];
    unsigned found = 0;
    for (uint16_t i = 0; i < 3; ++i) {
        if (!cards[i].Open(i))
            break;
        ++found;
        EXPECT_EQ(cards[i].GetDeviceID(), kModel);
        EXPECT_EQ(cards[i].GetIndexNumber(), i);
    }
    EXPECT_EQ(found, 2u);
    EXPECT_TRUE(cards[0].IsOpen() && cards[1].IsOpen());
    EXPECT_FALSE(cards[2].IsOpen());
    EXPECT_EQ(cards[2].GetDeviceHandle(), -1);
    // Each open is a distinct real descriptor, never 0 or -1.
    EXPECT_GT(cards[0].GetDeviceHandle(), 0);
    EXPECT_NE(cards[0].GetDeviceHandle(), cards[1].GetDeviceHandle());
}

TEST_F(SimOpen, OpenSequenceTable)
{
    // A row sets up one condition, says whether Open should succeed and lists texts the debug
    // output must contain.
    struct Row {
        const char* name;
        std::function<void()> arrange;
        bool opens;
        std::vector<const char*> texts;
    };
    // The last argument of FailRegisterRead is the number of reads that fail. One failed board-ID
    // read is made good by the retry, while two use it up and the open fails. A driver version
    // that differs is only reported, but one that cannot be read refuses the card.
    const std::vector<Row> rows = {
        {"plain", [] {}, true,
         {"Opened '/dev/zukkdr70' devID=0x10538200 ndx=0", "Driver v17.0.0.0 == client SDK v17.0.0.0"}},
        {"first board-ID read fails", [this] { sim->FailRegisterRead(0, 50, 1); }, true,
         {"ReadRegister failed for 'kRegBoardID': ndx=0", "Retry succeeded: ndx=0"}},
        {"both board-ID reads fail", [this] { sim->FailRegisterRead(0, 50, 2); }, false,
         {"ReadReg retry failed for 'kRegBoardID': ndx=0"}},
        {"unsupported board", [this] { sim->SetBoardID(0, 0x12345678); }, false,
         {"Unsupported boardID=0x12345678 ndx=0"}},
        {"driver major 16", [this] { sim->SetDriverVersion(0, 0x04030805); }, true,
         {"Driver v16.3.2.5 != client SDK v17.0.0.0, driverVersionRaw=0x04030805"}},
        {"version unreadable", [this] { sim->FailRegisterRead(0, 10000, 1); }, false,
         {"ReadRegister(kVRegDriverVersion) failed"}},
        {"node missing", [this] { sim->FailOpen(0, 1); }, false, {"Failed to open '/dev/zukkdr70'"}},
    };
    for (const Row& r : rows) {
        // Must come before arrange, so that a fault or changed ID from one row does not reach the
        // next and the counters cover this row alone.
        sim->ResetAll();
        r.arrange();
        // Created before Open, since the expected texts are written while the card is being
        // opened.
        ZUKDebugCapture capture;
        CKDR7LinuxDriverInterface card;
        EXPECT_EQ(card.Open(uint16_t(0)), r.opens) << r.name;
        EXPECT_EQ(card.IsOpen(), r.opens) << r.name;
        for (const char* t : r.texts)
            EXPECT_TRUE(capture.Contains(t)) << r.name << ": " << t;
        card.Close();
        // Whatever happened, no descriptor stays open in the driver.
        KDR7SimCounters c = sim->Counters(0);
        // For rows that fail after the node was opened, Open itself has to give the descriptor
        // back, as Close does nothing on a card that is already closed.
        EXPECT_EQ(c.opens, c.closes) << r.name;
    }
}

TEST_F(SimOpen, SameIndexIsNotReopenedAndIndex32ClosesWhatWasOpen)
{
    CKDR7LinuxDriverInterface card;
    ASSERT_TRUE(card.Open(uint16_t(1)));
    // Succeeds on the descriptor already held, which is why the driver sees one open and not two.
    ASSERT_TRUE(card.Open(uint16_t(1)));
    EXPECT_EQ(sim->Counters(1).opens, 1u);

    ZUKDebugCapture capture;
    // Valid indexes end at 31. The refused request still closes card 1, so a caller cannot go on
    // using the old card by mistake.
    EXPECT_FALSE(card.Open(uint16_t(32)));
    EXPECT_FALSE(card.IsOpen());
    EXPECT_EQ(sim->Counters(1).closes, 1u);
    EXPECT_TRUE(capture.Contains("Requested device index '32' at/past limit of '32'"));
    EXPECT_EQ(card.GetDeviceID(), DEVICE_ID_NOTFOUND);
    EXPECT_TRUE(card.Close());  // closing a closed card succeeds and counts nothing
}

TEST_F(SimOpen, FrameBufferGeometryFollowsTheRegisters)
{
    {
        CKDR7LinuxDriverInterface card;
        ASSERT_TRUE(card.Open(uint16_t(0)));
        // The expected size comes from the device feature tables for geometry 0 and 10-bit YCbCr,
        // so the test follows those tables instead of fixing a byte count.
        EXPECT_EQ(card.GetFrameBufferSize(),
                  KDR7DeviceGetFrameBufferSize(DEVICE_ID_SABREL88, static_cast<KDR7FrameGeometry>(0), KDR7_FBF_10BIT_YCBCR));
        EXPECT_EQ(card.GetNumFrameBuffers(), KDR7DeviceGetNumberFrameBuffers(DEVICE_ID_SABREL88,
                                                                             static_cast<KDR7FrameGeometry>(0),
                                                                             KDR7_FBF_10BIT_YCBCR));
        EXPECT_GT(card.GetFrameBufferSize(), 0u);
    }
    // Geometry 2 in register 0 (bits 3-6) and pixel format 0x12 in register 1
    // (low four bits at 1-4, the fifth at bit 6).
    uint32_t gc = 0, c1 = 0;
    sim->PeekRegister(0, 0, gc);
    sim->PeekRegister(0, 1, c1);
    // Mask 0x78 is bits 3-6, and geometry 2 becomes 0x10 there; the remaining bits keep their
    // value.
    sim->PokeRegister(0, 0, (gc & ~0x78u) | (2u << 3));
    // Format 0x12 is split: its low four bits, 2, become 0x04 at bits 1-4, and its fifth bit
    // becomes 0x40. Mask 0x5E clears exactly those five positions first.
    sim->PokeRegister(0, 1, (c1 & ~0x5Eu) | (0x2u << 1) | 0x40u);
    CKDR7LinuxDriverInterface card;
    // The registers are changed before this open, which works out the frame size from them.
    ASSERT_TRUE(card.Open(uint16_t(0)));
    EXPECT_EQ(card.GetFrameBufferSize(), KDR7DeviceGetFrameBufferSize(DEVICE_ID_SABREL88,
                                                                      static_cast<KDR7FrameGeometry>(2),
                                                                      static_cast<KDR7FrameBufferFormat>(0x12)));
}

TEST_F(SimOpen, DeviceIDIsReadAfreshAndAMismatchIsWarned)
{
    CKDR7LinuxDriverInterface card;
    ASSERT_TRUE(card.Open(uint16_t(0)));
    ZUKDebugCapture capture;
    // Changes the ID under an open card, so the value found at open and the one in the register
    // now differ. GetDeviceID returns the register's value and warns.
    sim->SetBoardID(0, 0x10518400);
    EXPECT_EQ(card.GetDeviceID(), 0x10518400u);
    EXPECT_TRUE(capture.Contains("read from register 50 doesn't match _boardID 0x10538200"));
    // A model without IP is ready without asking the card.
    sim->ResetCounters();
    sim->SetBoardID(0, kModel);
    EXPECT_TRUE(card.IsDeviceReady(true));
    EXPECT_TRUE(card.IsMBSystemValid());
    EXPECT_FALSE(card.IsMBSystemReady());
}

TEST_F(SimOpen, MemoryWindowsAndTheirRelease)
{
    ZUKDebugCapture capture;
    CKDR7LinuxDriverInterface card;
    // Before any open, mapping fails for lack of a card, but unmapping frame buffers succeeds
    // because there is nothing to release. UnmapRegisters differs and reports failure on a closed
    // card.
    EXPECT_FALSE(card.MapFrameBuffers());  // closed
    EXPECT_TRUE(card.UnmapFrameBuffers());  // nothing mapped, even when closed
    EXPECT_FALSE(card.UnmapRegisters());    // closed
    ASSERT_TRUE(card.Open(uint16_t(0)));
    uint64_t size = 0;
    uint8_t* memory = sim->CardMemory(0, size);
    ASSERT_TRUE(card.MapFrameBuffers());
    // The window is the simulator's own memory at the same address, not a copy, so the pointers
    // can be compared directly.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(card.GetFrameBufferBaseAddress()), memory);
    EXPECT_TRUE(card.MapFrameBuffers());  // already mapped: same window
    EXPECT_EQ(reinterpret_cast<uint8_t*>(card.GetFrameBufferBaseAddress()), memory);

    // The simulated card reports size 0 for this window and the two below, so each mapping is
    // refused with its own message.
    EXPECT_FALSE(card.MapRegisters());
    EXPECT_TRUE(capture.Contains("BA0MemorySize is 0, registers not mapped."));
    EXPECT_FALSE(card.MapTolm2Flash());
    EXPECT_TRUE(capture.Contains("MapTolm2Flash failed - BA4MemorySize == 0"));
    EXPECT_FALSE(card.MapQELRegisters());
    EXPECT_TRUE(capture.Contains("MapQELRegisters failed - BA2MemorySize == 0"));
    // A marker that is compared but not dereferenced; it shows that the failed call leaves the
    // caller's pointer untouched.
    uint32_t* driverBuffers = reinterpret_cast<uint32_t*>(0x1);
    EXPECT_FALSE(card.GetDMADriverBufferAddress(&driverBuffers));
    EXPECT_EQ(driverBuffers, reinterpret_cast<uint32_t*>(0x1));
    EXPECT_TRUE(capture.Contains("numDmaDriverBuffers == 0"));
    uint32_t ba1 = 0;
    EXPECT_FALSE(card.GetBA1MemorySize(nullptr));
    EXPECT_TRUE(card.GetBA1MemorySize(&ba1));
    // 0x40000000 bytes is 1 GiB.
    EXPECT_EQ(ba1, 0x40000000u);

    // Closing releases every window.
    card.Close();
    // Both base addresses become null on Close, so they have to be fetched again after a new open
    // and mapping.
    EXPECT_EQ(card.GetFrameBufferBaseAddress(), nullptr);
    EXPECT_EQ(card.GetChannel1FrameBaseAddress(), nullptr);
}

TEST_F(SimOpen, LocalCardsOpenBySpecification)
{
    CKDR7LinuxDriverInterface card;
    // The number after the scheme selects the card, here index 1, and the result counts as local,
    // not remote.
    ASSERT_TRUE(card.Open(std::string("kdr7local://1")));
    EXPECT_TRUE(card.IsOpen());
    EXPECT_FALSE(card.IsRemote());
    EXPECT_EQ(card.GetIndexNumber(), 1);
    EXPECT_GT(card.GetFrameBufferSize(), 0u);
    ZUKDebugCapture capture;
    // No card answers to this text. As with a bad index, the failed open leaves the interface
    // closed, although card 1 was open before.
    EXPECT_FALSE(card.Open(std::string("5")));
    EXPECT_FALSE(card.IsOpen());
    EXPECT_TRUE(capture.Contains("Failed to open 5"));
}

}  // namespace
