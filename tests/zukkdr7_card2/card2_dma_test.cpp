// DMA entry points, buffer locks, anc regions and batched, banked and
// virtual-data register access on the simulated card.
#include <cstring>
#include <numeric>
#include <vector>

#include "card2fixture.h"

namespace {

const uint64_t kMiB = 1024 * 1024;

// Card 0 with channel 1's frame-size code set by software (8 MiB frames).
class DmaTest : public Card2Test {
   protected:
    void OpenWith8MiBFrames(KDR7DeviceID model = DEVICE_ID_NOTFOUND)
    {
        if (model != DEVICE_ID_NOTFOUND)
            sim->SetBoardID(0, model);
        // Code 2 from bit 20 gives 8 MiB frames and bit 29 marks the size as set by software. It
        // is poked before the open, and the board ID before both, so the opened card finds them in
        // place.
        Poke(1, (2u << 20) | (1u << 29));
        OpenAs(model);
        ASSERT_EQ(card->GetFrameBufferSize(), 8 * kMiB);
    }
    std::vector<uint32_t> Pattern(size_t words, uint32_t seed)
    {
        std::vector<uint32_t> v(words);
        std::iota(v.begin(), v.end(), seed);
        return v;
    }
    uint8_t* Memory(uint64_t& size) { return sim->CardMemory(0, size); }
};

TEST_F(DmaTest, ChannelFrameOffsetsBySizeQuadAndQuadQuad)
{
    const KDR7DeviceID model = FindModel([](KDR7DeviceID id) {
        return KDR7DeviceCanDo8KVideo(id) && KDR7DeviceCanDo4KVideo(id);
    });
    ASSERT_NE(model, DEVICE_ID_NOTFOUND);
    OpenWith8MiBFrames(model);
    uint64_t size = 0;
    uint8_t* mem = Memory(size);
    ASSERT_NE(mem, nullptr);
    struct Row {
        bool quad, quadQuad;
        uint64_t factor;
    } rows[] = {{false, false, 1}, {true, false, 4}, {true, true, 16}};
    // Frames grow from 8 to 32 to 128 MiB. Quad-quad is enabled on top of quad, which is why its
    // row sets both flags.
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "quad " << r.quad << " quad-quad " << r.quadQuad);
        ASSERT_TRUE(card->SetQuadFrameEnable(r.quad, KDR7_CHANNEL1));
        if (r.quadQuad) {
            ASSERT_TRUE(card->SetQuadQuadFrameEnable(true, KDR7_CHANNEL1));
        }
        uint64_t bytes = 0;
        ASSERT_TRUE(card->GetChannelFrameBytes(KDR7_CHANNEL1, bytes));
        ASSERT_EQ(bytes, 8 * kMiB * r.factor);
        // Frame 3 starts at 24, 96 or 384 MiB. The larger offsets can lie past the end of the
        // simulated memory, and such a row checks just the frame size.
        const uint64_t at = 3 * bytes;
        if (at + 4096 > size)
            continue;
        // The seed differs per row, so data left by an earlier row cannot pass for this one.
        std::vector<uint32_t> pattern = Pattern(1024, static_cast<uint32_t>(r.factor));
        std::memcpy(mem + at, pattern.data(), 4096);
        std::vector<uint32_t> read(1024, 0);
        ASSERT_TRUE(card->DMAReadFrame(3, read.data(), 4096, KDR7_CHANNEL1));
        EXPECT_EQ(read, pattern);
    }
    ASSERT_TRUE(card->SetQuadQuadFrameEnable(false, KDR7_CHANNEL1));
    ASSERT_TRUE(card->SetQuadFrameEnable(false, KDR7_CHANNEL1));
}

TEST_F(DmaTest, WriteReadRoundTripAndOutOfRangeFramesAreRefused)
{
    OpenWith8MiBFrames();
    const uint32_t frames = card->GetNumFrameBuffers();
    ASSERT_GT(frames, 5u);
    std::vector<uint32_t> pattern = Pattern(2048, 7);
    ASSERT_TRUE(card->DMAWriteFrame(5, pattern.data(), 8192));
    std::vector<uint32_t> read(2048, 0);
    ASSERT_TRUE(card->DMAReadFrame(5, read.data(), 8192));
    EXPECT_EQ(read, pattern);
    uint64_t size = 0;
    uint8_t* mem = Memory(size);
    // Frame 5 of 8 MiB starts at 40 MiB. Looking at memory directly catches a write and a read
    // that share the same wrong offset, which the round trip alone would miss.
    EXPECT_EQ(std::memcmp(mem + 5 * 8 * kMiB, pattern.data(), 8192), 0);
    std::fill(read.begin(), read.end(), 0);
    ASSERT_TRUE(card->DMAReadFrame(5, read.data(), 8192, KDR7_CHANNEL1)) << "the channel form finds it too";
    EXPECT_EQ(read, pattern);
    ASSERT_TRUE(card->DMARead(5, read.data(), 4096, 4096));
    // The offset is in bytes: 4096 bytes are 1024 words, so the first word read is 7 + 1024 =
    // 1031.
    EXPECT_EQ(read[0], pattern[1024]);

    sim->ResetCounters();
    EXPECT_FALSE(card->DMAReadFrame(frames, read.data(), 8192));
    EXPECT_FALSE(card->DMAWriteFrame(frames + 100, pattern.data(), 8192));
    EXPECT_FALSE(card->DMAReadFrame(frames, read.data(), 8192, KDR7_CHANNEL1));
    EXPECT_FALSE(card->DMAReadSegments(0xFFFFFFFF, read.data(), 0, 16, 2, 16, 16));
    const KDR7SimCounters c = sim->Counters(0);
    // Refusals by the driver are counted too, so a zero sum means the calls stopped before
    // reaching it.
    EXPECT_EQ(c.dmaTransfers + c.dmaRefused, 0u) << "refused before the driver";
}

TEST_F(DmaTest, FailedFrameSizeReadFailsTheTransferInsteadOfTargetingFrameZero)
{
    OpenWith8MiBFrames();
    std::vector<uint32_t> pattern = Pattern(1024, 1);
    sim->ResetCounters();
    // Register 1 holds the frame size. If the failed read were taken as size 0, frame 3 would
    // begin at address 0 and the write would overwrite frame 0.
    sim->FailRegisterRead(0, 1, 1);
    EXPECT_FALSE(card->DMAWriteFrame(3, pattern.data(), 4096, KDR7_CHANNEL1));
    EXPECT_EQ(sim->Counters(0).dmaTransfers, 0u);
    sim->FailRegisterRead(0, 1, 1);
    EXPECT_FALSE(card->DMAWriteLUTTable(0, pattern.data(), 2, 4096));
    EXPECT_FALSE(card->DMAWriteLUTTable(0, nullptr, 2, 4096));
    // The armed read failure has been used up by now, so the call succeeds, and the table lands
    // 0x80000 bytes (512 KiB) into the card's memory.
    ASSERT_TRUE(card->DMAWriteLUTTable(0, pattern.data(), 2, 4096));
    uint64_t size = 0;
    EXPECT_EQ(std::memcmp(Memory(size) + 0x80000, pattern.data(), 4096), 0);
}

TEST_F(DmaTest, AddressToFrameNumberAndFrameInfo)
{
    const KDR7DeviceID model = FindModel([](KDR7DeviceID id) {
        return KDR7DeviceCanReportFrameSize(id) && KDR7DeviceCanDo4KVideo(id);
    });
    ASSERT_NE(model, DEVICE_ID_NOTFOUND);
    OpenWith8MiBFrames(model);
    uint16_t frame = 0;
    ASSERT_TRUE(card->DeviceAddressToFrameNumber(24 * kMiB, frame));
    EXPECT_EQ(frame, 3);
    uint64_t address = 0, length = 0;
    ASSERT_TRUE(card->GetDeviceFrameInfo(3, KDR7_CHANNEL1, address, length));
    EXPECT_EQ(length, 8 * kMiB);
    EXPECT_EQ(address, 24 * kMiB);
    ASSERT_TRUE(card->SetQuadFrameEnable(true, KDR7_CHANNEL1));
    ASSERT_TRUE(card->DeviceAddressToFrameNumber(96 * kMiB, frame));
    EXPECT_EQ(frame, 1);
    ASSERT_TRUE(card->GetDeviceFrameInfo(3, KDR7_CHANNEL1, address, length));
    // Quad frames are four times as large, so frame 3 moves from 24 MiB to 3 x 32 = 96 MiB.
    EXPECT_EQ(length, 32 * kMiB);
    EXPECT_EQ(address, 96 * kMiB);
    // 64-bit addresses: frame 65535 of a 32 MiB frame lies beyond 4 GiB.
    ASSERT_TRUE(card->GetDeviceFrameInfo(65535, KDR7_CHANNEL1, address, length));
    EXPECT_EQ(address, 65535ull * 32 * kMiB);
}

TEST_F(DmaTest, BufferLocksSendTheirFlags)
{
    OpenWith8MiBFrames();
    std::vector<uint32_t> host(1024);
    sim->ResetCounters();
    ASSERT_TRUE(card->DMABufferLock(host.data(), 4096, true, true));
    EXPECT_EQ(sim->Counters(0).messages, 1u);
    ASSERT_TRUE(card->DMAWriteFrame(1, host.data(), 4096));
    EXPECT_EQ(sim->Counters(0).unlockedTransfers, 0u) << "the locked buffer covers the transfer";
    ASSERT_TRUE(card->DMABufferUnlock(host.data(), 4096));
    ASSERT_TRUE(card->DMAWriteFrame(1, host.data(), 4096));
    // The counter covers transfers from buffers that are not locked. It goes to 1 after the unlock
    // and stays at 1 after the auto-locked write below, since nothing resets it in between.
    EXPECT_EQ(sim->Counters(0).unlockedTransfers, 1u);
    ASSERT_TRUE(card->DMABufferAutoLock(true, false, 1u << 30));
    ASSERT_TRUE(card->DMAWriteFrame(1, host.data(), 4096));
    EXPECT_EQ(sim->Counters(0).unlockedTransfers, 1u);
    ASSERT_TRUE(card->DMABufferAutoLock(false));
    ASSERT_TRUE(card->DMABufferUnlockAll());
    EXPECT_FALSE(card->DMABufferLock(nullptr, 4096));
    EXPECT_FALSE(card->DMABufferLock(host.data(), 0));
    card->Close();
    EXPECT_FALSE(card->DMABufferUnlockAll());
}

TEST_F(DmaTest, AncRegionsAndClearingOneRegion)
{
    const KDR7DeviceID model = FindModel([](KDR7DeviceID id) { return KDR7DeviceCanDoCustomAnc(id); });
    ASSERT_NE(model, DEVICE_ID_NOTFOUND);
    OpenWith8MiBFrames(model);
    // The two registers hold distances back from the end of the frame: 0x4000 for field 1 and
    // 0x2000 for field 2. Field 1 ends where field 2 begins, so its size is 0x4000 - 0x2000 =
    // 0x2000; field 2 runs to the end of the frame, and the two together take 0x4000.
    Poke(10392, 0x4000);
    Poke(10393, 0x2000);
    uint32_t offset = 0, size = 0;
    ASSERT_TRUE(card->GetAncRegionOffsetAndSize(offset, size, KDR7_AncRgn_Field1));
    EXPECT_EQ(offset, 8 * kMiB - 0x4000);
    EXPECT_EQ(size, 0x2000u);
    ASSERT_TRUE(card->GetAncRegionOffsetAndSize(offset, size, KDR7_AncRgn_Field2));
    EXPECT_EQ(offset, 8 * kMiB - 0x2000);
    EXPECT_EQ(size, 0x2000u);
    ASSERT_TRUE(card->GetAncRegionOffsetAndSize(offset, size, KDR7_AncRgn_All));
    EXPECT_EQ(offset, 8 * kMiB - 0x4000);
    EXPECT_EQ(size, 0x4000u);

    uint64_t memSize = 0;
    uint8_t* mem = Memory(memSize);
    // The fill starts 0x1000 bytes before the anc region, so a clear that begins too early shows
    // up as well as one that runs into field 2.
    std::memset(mem + 2 * 8 * kMiB - 0x5000, 0xAB, 0x5000);  // frame 1's last 20 KiB
    ASSERT_TRUE(card->DMAClearAncRegion(1, 1, KDR7_AncRgn_Field1, KDR7_CHANNEL1));
    const uint8_t* frame1 = mem + 8 * kMiB;
    EXPECT_EQ(frame1[8 * kMiB - 0x4000 - 1], 0xAB) << "before the region";
    EXPECT_EQ(frame1[8 * kMiB - 0x4000], 0);
    EXPECT_EQ(frame1[8 * kMiB - 0x2000 - 1], 0);
    EXPECT_EQ(frame1[8 * kMiB - 0x2000], 0xAB) << "field 2 is not field 1's to clear";
    sim->ResetCounters();
    // First frame 5 is after last frame 4: an empty range succeeds and moves nothing.
    EXPECT_TRUE(card->DMAClearAncRegion(5, 4, KDR7_AncRgn_All, KDR7_CHANNEL1));
    EXPECT_EQ(sim->Counters(0).dmaTransfers, 0u);

    Poke(10393, 0x4000);  // both fields at the same offset: field 2 gets no size
    EXPECT_FALSE(card->GetAncRegionOffsetAndSize(offset, size, KDR7_AncRgn_Field2));
}

// ---------------------------------------------------------------- batched, banked, virtual data

TEST_F(Card2Test, BatchedWritesFallBackAndReportEveryFailedRecord)
{
    OpenAs();
    const std::vector<KDR7RegInfo> writes = {KDR7RegInfo(300, 0x11), KDR7RegInfo(301, 0x22),
                                             KDR7RegInfo(302, 0x3, 0xF0, 4)};
    sim->ResetCounters();
    EXPECT_TRUE(card->WriteRegisters({}));
    EXPECT_EQ(sim->Counters(0).messages + sim->Counters(0).messagesRefused, 0u);

    // The refused batch message forces one write per record, and the second of those fails. The
    // call must return false yet still go on to register 302.
    sim->FailMessage(0, KDR7_TYPE_SET_REGISTERS, 1);
    sim->FailRegisterWrite(0, 301, 1);
    EXPECT_FALSE(card->WriteRegisters(writes));
    EXPECT_EQ(Peek(300), 0x11u);
    EXPECT_NE(Peek(301), 0x22u);
    EXPECT_EQ(Peek(302), 0x30u) << "the record after the failure is still written";

    Poke(301, 0);
    sim->FailRegisterWrite(0, 300, 1);  // the driver takes the batch but one record fails
    EXPECT_FALSE(card->WriteRegisters(writes));
    EXPECT_EQ(Peek(301), 0x22u);
    // Injected failures are armed for one use, so the same records now go through.
    EXPECT_TRUE(card->WriteRegisters(writes));
    card->Close();
    EXPECT_FALSE(card->WriteRegisters(writes));
}

TEST_F(Card2Test, BankSelectAndVirtualData)
{
    OpenAs();
    ASSERT_TRUE(card->BankSelectWriteRegister(KDR7RegInfo(320, 2), KDR7RegInfo(321, 0x5, 0xF00, 8)));
    EXPECT_EQ(Peek(320), 2u);
    // The value 5 goes through mask 0xF00 and shift 8 and is stored as 0x500; the read below
    // undoes the shift and returns 5.
    EXPECT_EQ(Peek(321), 0x500u);
    KDR7RegInfo reg(321, 0, 0xF00, 8);
    ASSERT_TRUE(card->BankSelectReadRegister(KDR7RegInfo(320, 3), reg));
    EXPECT_EQ(reg.registerValue, 5u);
    EXPECT_EQ(Peek(320), 3u);
    sim->FailMessage(0, KDR7_TYPE_BANK_GET_SET, 1);
    // 77 marks the caller's record: a refused message must leave it as it was.
    KDR7RegInfo untouched(321, 77, 0xF00, 8);
    EXPECT_FALSE(card->BankSelectReadRegister(KDR7RegInfo(320, 3), untouched));
    EXPECT_EQ(untouched.registerValue, 77u);

    // The size passed counts the terminating zero, so 14 bytes are stored and the block read back
    // is a complete string for the comparison.
    const char text[] = "virtual block";
    ASSERT_TRUE(card->WriteVirtualData(0x1234, text, sizeof text));
    char back[sizeof text] = {};
    ASSERT_TRUE(card->ReadVirtualData(0x1234, back, sizeof back));
    EXPECT_STREQ(back, text);
    EXPECT_FALSE(card->ReadVirtualData(0x9999, back, sizeof back)) << "nothing under that tag";
}

}  // namespace
