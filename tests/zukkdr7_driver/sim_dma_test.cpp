// DMA and VireRoroveruz commands on the simulated card.
#include <cstring>
#include <numeric>
#include <vector>

#include "kdr7messages.h"
#include "simfixture.h"
#include "system/zukdebugcapture.h"

namespace {

// Sends DMA transfers and ring commands through the driver interface and checks the outcome
// against the simulator's own view of the card. SetUp opens card 0 and keeps a direct pointer to
// its memory, the memory size and the frame size, so a test finds frame n at memory + n *
// frameBytes. Writes are checked in that memory before anything is read back, because a wrong
// offset applied equally to both directions would cancel out in a plain round trip.
class SimDma : public SimTest {
   protected:
    void SetUp() override
    {
        SimTest::SetUp();
        ASSERT_TRUE(card.Open(uint16_t(0)));
        // Also fills memorySize, from which the range test derives the last valid frame.
        memory = sim->CardMemory(0, memorySize);
        ASSERT_NE(memory, nullptr);
        frameBytes = card.GetFrameBufferSize();
        // The range test divides by frameBytes, so zero must stop here; a fatal failure in SetUp
        // keeps the test body from running.
        ASSERT_GT(frameBytes, 0u);
    }
    CKDR7LinuxDriverInterface card;
    uint8_t* memory = nullptr;
    uint64_t memorySize = 0;
    uint64_t frameBytes = 0;
};

// The same seed gives the same words, and unsigned overflow simply wraps. The step 40503 is odd,
// so no two words of one buffer are equal and data shifted by whole words cannot compare equal.
std::vector<uint32_t> Pattern(size_t words, uint32_t seed)
{
    std::vector<uint32_t> v(words);
    for (size_t i = 0; i < words; ++i)
        v[i] = seed * 2654435761u + uint32_t(i) * 40503u;
    return v;
}

TEST_F(SimDma, WriteThenReadRoundTripsThroughFrameMemory)
{
    std::vector<uint32_t> out = Pattern(16384, 7), in(16384, 0);
    const uint32_t bytes = uint32_t(out.size() * 4);
    // The false argument selects a write to the card: 16384 words, or 65536 bytes, go to byte
    // 0x100 of frame 2.
    ASSERT_TRUE(card.DmaTransfer(KDR7_DMA_FIRST_AVAILABLE, false, 2, out.data(), 0x100, bytes));
    EXPECT_EQ(std::memcmp(memory + 2 * frameBytes + 0x100, out.data(), bytes), 0);
    // The target starts as zeros, so equality with the pattern can only come from the read.
    ASSERT_TRUE(card.DmaTransfer(KDR7_DMA_FIRST_AVAILABLE, true, 2, in.data(), 0x100, bytes));
    EXPECT_EQ(in, out);

    // Whole frame without offset, and the host offsets of the offset forms.
    std::vector<uint32_t> frame = Pattern(frameBytes / 4, 9), back(frameBytes / 4, 0);
    ASSERT_TRUE(card.DmaTransfer(KDR7_DMA1, false, 5, frame.data(), 0, uint32_t(frameBytes)));
    // The first offset applies to the frame and the second to the host buffer: card bytes 0x40 to
    // 0x13F land at host bytes 0x80 to 0x17F.
    ASSERT_TRUE(card.DmaReadWithOffsets(KDR7_DMA1, 5, back.data(), 0x40, 0x80, 256));
    EXPECT_EQ(std::memcmp(reinterpret_cast<uint8_t*>(back.data()) + 0x80,
                          reinterpret_cast<uint8_t*>(frame.data()) + 0x40, 256),
              0);

    // The mapped frame-buffer window shows the same memory.
    ASSERT_TRUE(card.MapFrameBuffers());
    EXPECT_EQ(std::memcmp(reinterpret_cast<uint8_t*>(card.GetFrameBufferBaseAddress()) + 5 * frameBytes, frame.data(),
                          64),
              0);
}

TEST_F(SimDma, SegmentedTransfersUseBothPitches)
{
    std::vector<uint8_t> host(4 * 512);
    std::iota(host.begin(), host.end(), uint8_t(1));
    // Four segments of 256 bytes, 512 bytes apart in host memory and 1024 apart on the card.
    // Segment 3 thus goes from host byte 1536 to byte 0x10 + 3072 of frame 1.
    ASSERT_TRUE(card.DmaTransfer(KDR7_DMA1, false, 1, reinterpret_cast<uint32_t*>(host.data()), 0x10, 256, 4, 512,
                                 1024, true));
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(std::memcmp(memory + frameBytes + 0x10 + s * 1024, host.data() + s * 512, 256), 0) << s;
    std::vector<uint8_t> back(4 * 512, 0);
    ASSERT_TRUE(card.DmaTransfer(KDR7_DMA1, true, 1, reinterpret_cast<uint32_t*>(back.data()), 0x10, 256, 4, 512,
                                 1024, true));
    // The second half of each 512-byte host row belongs to no segment, so only the first 256 bytes
    // are compared.
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(std::memcmp(back.data() + s * 512, host.data() + s * 512, 256), 0) << s;
}

TEST_F(SimDma, TransfersOutsideFrameMemoryAreRefused)
{
    ZUKDebugCapture capture;
    std::vector<uint32_t> buf(1024);
    // Frames count from zero: memory for 64 frames would give 63.
    const uint32_t lastFrame = uint32_t(memorySize / frameBytes) - 1;
    EXPECT_TRUE(card.DmaTransfer(KDR7_DMA1, false, lastFrame, buf.data(), 0, 4096));
    EXPECT_FALSE(card.DmaTransfer(KDR7_DMA1, false, lastFrame + 1, buf.data(), 0, 4096));
    EXPECT_TRUE(capture.Contains("IOCTL_KDR7_DMA_WRITE_FRAME failed"));
    // Offset plus length is 0x100000F00, which a 32-bit sum would wrap to 0xF00 and take for a
    // valid range.
    EXPECT_FALSE(card.DmaTransfer(KDR7_DMA1, true, lastFrame, buf.data(), 0xFFFFFF00, 4096));
    EXPECT_TRUE(capture.Contains("IOCTL_KDR7_DMA_READ failed"));
    EXPECT_FALSE(card.DmaTransfer(KDR7_DMA1, true, 0xFFFFFFFF, buf.data(), 0, 4096));
    EXPECT_FALSE(card.DmaTransfer(KDR7_DMA1, false, 0, nullptr, 0, 4096));
    // Each segment has just 16 bytes, but the card pitch is a whole frame, so later segments run
    // past the end although the first one fits. The check has to cover the full span.
    EXPECT_FALSE(card.DmaTransfer(KDR7_DMA1, false, lastFrame, buf.data(), 0, 16, 1000, 16, uint32_t(frameBytes), true));
    // One for each EXPECT_FALSE above, the null buffer included; the accepted transfer adds
    // nothing.
    EXPECT_EQ(sim->Counters(0).dmaRefused, 5u);
}

TEST_F(SimDma, FrameSizeFollowsTheSoftwareSizeBit)
{
    // Bit 29 set: frames of the size in bits 20-21 (1 = 4 MiB).
    ASSERT_TRUE(card.WriteRegister(1, (1u << 29) | (1u << 20), (1u << 29) | (3u << 20), 0));
    uint32_t word = 0xA5A5A5A5;
    ASSERT_TRUE(card.DmaTransfer(KDR7_DMA1, false, 3, &word, 0, 4));
    uint32_t seen = 0;
    // Frame 3 now starts at 3 * 4 MiB = 12582912. frameBytes is not used because SetUp read it
    // before the register changed.
    std::memcpy(&seen, memory + 3 * (4u << 20), 4);
    EXPECT_EQ(seen, word);
}

TEST_F(SimDma, RingCommandsDriveTheRingState)
{
    auto command = [this](VireRoroveruzCommand c) {
        VIREROROVERUZ_DATA d(c, KDR7CROSSPOINT_CHANNEL3);
        return card.VireRoroveruz(d);
    };
    auto state = [this]() {
        VIREROROVERUZ_STATUS_STRUCT status;
        // Cleared first, so that the state returned below is not left-over stack content.
        std::memset(&status, 0, sizeof(status));
        status.crosspoint = KDR7CROSSPOINT_CHANNEL3;
        VIREROROVERUZ_DATA d(VIREROROVERUZ_COMMAND_GET_STATUS, KDR7CROSSPOINT_CHANNEL3);
        // The command carries the address of the local struct as an integer, so status must stay
        // alive until the call returns.
        d.pvVal1 = reinterpret_cast<uintptr_t>(&status);
        EXPECT_TRUE(card.VireRoroveruz(d));
        return status.state;
    };
    EXPECT_FALSE(command(VIREROROVERUZ_COMMAND_START));  // not initialised
    EXPECT_TRUE(command(VIREROROVERUZ_COMMAND_INIT));
    EXPECT_EQ(state(), uint32_t(KDR7_VIREROROVERUZSTATE_INITIALIZING));
    EXPECT_TRUE(command(VIREROROVERUZ_COMMAND_START));
    EXPECT_EQ(state(), uint32_t(KDR7_VIREROROVERUZSTATE_RUNNING));
    EXPECT_TRUE(command(VIREROROVERUZ_COMMAND_PAUSE));
    EXPECT_EQ(state(), uint32_t(KDR7_VIREROROVERUZSTATE_PAUSED));
    EXPECT_TRUE(command(VIREROROVERUZ_COMMAND_STOP));
    EXPECT_EQ(state(), uint32_t(KDR7_VIREROROVERUZSTATE_DISABLED));
    // Asks the simulator directly, so the final state does not rest on the status command alone.
    EXPECT_EQ(sim->RingState(0, KDR7CROSSPOINT_CHANNEL3), uint32_t(KDR7_VIREROROVERUZSTATE_DISABLED));
    EXPECT_FALSE(command(VIREROROVERUZ_COMMAND_SET_ACTIVE_FRAME));
}

}  // namespace
