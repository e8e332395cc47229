// Every operation of the Linux back end against a scripted driver: the request
// code it issues and the payload bytes it hands over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kdr7messages.h"
#include "lin/kdr7deviceport.h"
#include "lin/kdr7linuxdriverinterface.h"
#include "system/zukdebugcapture.h"

namespace {

// The payload is copied at the time of the call, because the record may be a local of the caller
// and may be overwritten by the answer. The pointer is kept only for comparing addresses.
struct Call {
    unsigned long code;
    void* argument;
    std::vector<uint8_t> payload;  // the bytes the driver saw
};

// A driver that answers the open sequence and records every other request.
class ScriptedPort : public KDR7DevicePort {
   public:
    int Open(const char* path, int) override
    {
        opened = path;
        return openFails ? -1 : 42;
    }
    int Close(int) override { return 0; }
    // A request is recorded first, then failed if its code equals failCode, and only then
    // answered. Failed requests therefore still appear in calls, while the caller's record stays
    // as it was sent.
    int Ioctl(int, unsigned long code, void* argument) override
    {
        // A Linux request code holds the argument size in bits 16 to 29. For the register write,
        // direction 1 and size 16 make the upper half 0x4010, and 0x4010 & 0x3FFF = 16 bytes.
        size_t size = (code >> 16) & 0x3FFF;
        Call c{code, argument, {}};
        // Requests 255 and 120 receive a message header whose address is what the tests compare,
        // so their payload stays empty. Requests without an argument have an empty payload too.
        if (argument && (code & 0xFF) != 0xFF && (code & 0xFF) != 0x78)
            c.payload.assign(static_cast<uint8_t*>(argument), static_cast<uint8_t*>(argument) + size);
        if (code == IOCTL_KDR7_READ_REGISTER) {
            uint32_t reg;
            std::memcpy(&reg, argument, 4);
            // Register 50 is the board identifier, and opening needs a known model there.
            // Registers other than 50 and 10000 answer with registerValue, whatever their number,
            // so one setting serves as a size, a count or a mode.
            uint32_t value = reg == 50 ? 0x10538200u : reg == 10000 ? 0x04400000u : registerValue;
            // Off by default, so that the reads made while opening do not fill the list. The
            // fixture turns it on once the card is open.
            if (recordReads)
                calls.push_back(c);
            // Returning before the answer is stored leaves the value word as the caller preset it,
            // which lets a test check that the preset does not leak out.
            if (failCode == code)
                return -1;
            // The record is register, value, mask, shift, so the answer goes to byte 4. Mask and
            // shift are not applied here; the tests only check that they are handed over.
            std::memcpy(static_cast<uint8_t*>(argument) + 4, &value, 4);
            return 0;
        }
        calls.push_back(c);
        if (failCode == code)
            return -1;
        // These three requests return their result in the third word of a 12-byte record, at byte
        // 8. A zero there means no success even though the request itself returned 0.
        if (code == IOCTL_KDR7_CONTROL_DRIVER_DEBUG_MESSAGES || code == IOCTL_KDR7_WAITFOR_INTERRUPT ||
            code == IOCTL_KDR7_INTERRUPT_CONTROL)
            std::memcpy(static_cast<uint8_t*>(argument) + 8, &answerWord, 4);
        return 0;
    }
    // This is the value mmap gives on failure, so no window can be mapped with this port;
    // WindowPort replaces it for the mapping tests.
    void* Mmap(void*, size_t, int, int, int, off_t) override { return reinterpret_cast<void*>(-1); }
    int Munmap(void*, size_t) override { return 0; }

    std::string opened;
    bool openFails = false;
    bool recordReads = false;
    unsigned long failCode = 0;
    uint32_t registerValue = 0;
    uint32_t answerWord = 1;
    std::vector<Call> calls;
};

// Writes each word with its low byte first: 0x1234 becomes 34 12 00 00. This matches a payload
// copied from memory on a little-endian machine.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> out;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(w >> (8 * i)));
    return out;
}

std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Opens a card on the scripted driver and empties the recorded list, so that a test sees only the
// requests it causes itself.
class RequestsTest : public ::testing::Test {
   protected:
    void SetUp() override
    {
        // The port has to be installed before Open, which already opens the node and reads
        // registers through it.
        KDR7SetDevicePort(&port);
        ASSERT_TRUE(card.Open(uint16_t(7)));
        // The index is appended to the node name: "/dev/zukkdr7" followed by 7.
        EXPECT_EQ(port.opened, "/dev/zukkdr77");
        port.calls.clear();
        port.recordReads = true;
    }
    void TearDown() override
    {
        // The card is closed while the scripted port is still installed, so that the close goes to
        // it. The card member itself is destroyed only after TearDown, when the port is no longer
        // set.
        card.Close();
        KDR7SetDevicePort(nullptr);
    }
    // Declared before the card and therefore destroyed after it.
    ScriptedPort port;
    CKDR7LinuxDriverInterface card;
};

// Rebuilds each code from direction, argument size and number, and so pins the sizes of the
// records shared with the driver. A field added to a record changes its size and with it the code.
TEST(RequestCodes, BuiltTheLinuxWay)
{
    // Direction 1 hands data to the driver and 3 goes both ways; 0 with size 0 has no argument.
    // Direction 3 with 16 bytes gives an upper half of 0xC010.
    struct Row {
        unsigned dir, size, number;
        unsigned long code;
    };
    const Row rows[] = {
        {1, 16, 48, IOCTL_KDR7_WRITE_REGISTER},       {3, 16, 49, IOCTL_KDR7_READ_REGISTER},
        {3, 8, 120, IOCTL_ZUKKDR7_HEVC_MESSAGE},      {1, 48, 146, IOCTL_KDR7_DMA_READ_FRAME},
        {1, 48, 147, IOCTL_KDR7_DMA_WRITE_FRAME},     {1, 56, 148, IOCTL_KDR7_DMA_READ_FRAME_SEGMENT},
        {1, 56, 149, IOCTL_KDR7_DMA_WRITE_FRAME_SEGMENT}, {1, 48, 175, IOCTL_KDR7_DMA_READ},
        {1, 48, 176, IOCTL_KDR7_DMA_WRITE},           {1, 56, 177, IOCTL_KDR7_DMA_READ_SEGMENT},
        {1, 56, 178, IOCTL_KDR7_DMA_WRITE_SEGMENT},   {1, 64, 179, IOCTL_KDR7_DMA_P2P},
        {1, 12, 220, IOCTL_KDR7_INTERRUPT_CONTROL},   {1, 12, 221, IOCTL_KDR7_WAITFOR_INTERRUPT},
        {1, 12, 230, IOCTL_KDR7_CONTROL_DRIVER_DEBUG_MESSAGES}, {0, 0, 231, IOCTL_KDR7_SETUP_BOARD},
        {0, 0, 232, IOCTL_KDR7_RESTORE_HARDWARE_PROCAMP_REGISTERS}, {1, 72, 250, IOCTL_KDR7_VIREROROVERUZ_CONTROL},
        {3, 80, 251, IOCTL_KDR7_VIREROROVERUZ_STATUS}, {3, 168, 252, IOCTL_KDR7_VIREROROVERUZ_FRAMESTAMP},
        {3, 896, 253, IOCTL_KDR7_VIREROROVERUZ_TRANSFER}, {3, 168, 254, IOCTL_KDR7_VIREROROVERUZ_CAPTURETASK},
        {3, 120, 255, IOCTL_ZUKKDR7_MESSAGE},
    };
    for (const Row& r : rows)
        EXPECT_EQ(KDR7RequestCode(r.dir, r.size, r.number), r.code) << r.number;
}

TEST_F(RequestsTest, OperationsIssueTheirRequestAndPayload)
{
    uint32_t host[64] = {};
    // The scripted driver copies the request record but does not follow the address in it. That is
    // why a row can name 0x1000 bytes although the array has only 256.
    const uint64_t hostAddress = reinterpret_cast<uintptr_t>(host);
    // A 64-bit address takes two words with the low one first: 0x1122334455 becomes 0x22334455,
    // 0x11.
    auto addr = [&](uint64_t a) { return Words({uint32_t(a), uint32_t(a >> 32)}); };
    auto cat = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Row {
        const char* name;
        std::function<bool()> op;
        unsigned long code;
        std::vector<uint8_t> payload;
    };
    uint32_t value = 0;
    // A card offset of 0 selects the FRAME request, any other offset here the plain one. Counting
    // words from 0, the offset goes into word 6, the source, for a read and into word 7, the
    // destination, for a write. Reading at 0x100 thus issues IOCTL_KDR7_DMA_READ with 0x100 in
    // word 6; writing at 0x40 issues IOCTL_KDR7_DMA_WRITE with 0x40 in word 7.
    const std::vector<Row> rows = {
        {"write register", [&] { return card.WriteRegister(5, 0x12, 0xFF00, 8); }, IOCTL_KDR7_WRITE_REGISTER,
         Words({5, 0x12, 0xFF00, 8})},
        {"read register", [&] { return card.ReadRegister(0, value, 0x78, 3); }, IOCTL_KDR7_READ_REGISTER,
         Words({0, 0xDEADBEEF, 0x78, 3})},
        {"enable interrupt", [&] { return card.ConfigureInterrupt(true, eOutput2); }, IOCTL_KDR7_INTERRUPT_CONTROL,
         Words({34, 1, 0})},
        {"count interrupts", [&] { return card.GetInterruptCount(eInput3, value); }, IOCTL_KDR7_INTERRUPT_CONTROL,
         Words({12, 0, 24})},
        {"wait", [&] { return card.WaitForInterrupt(eInput1, 68); }, IOCTL_KDR7_WAITFOR_INTERRUPT, Words({2, 68, 0})},
        {"debug messages", [&] { return card.ControlDriverDebugMessages(3, true); },
         IOCTL_KDR7_CONTROL_DRIVER_DEBUG_MESSAGES, Words({3, 1, 0})},
        {"setup", [&] { return card.SetupBoard(); }, IOCTL_KDR7_SETUP_BOARD, {}},
        {"procamp", [&] { return card.RestoreHardwareProcampRegisters(); },
         IOCTL_KDR7_RESTORE_HARDWARE_PROCAMP_REGISTERS, {}},
        {"dma read frame", [&] { return card.DmaTransfer(KDR7_DMA_FIRST_AVAILABLE, true, 3, host, 0, 0x1000); },
         IOCTL_KDR7_DMA_READ_FRAME, cat(cat(Words({7, 0, 3, 0}), addr(hostAddress)), Words({0, 0, 0x1000, 0, 1, 0}))},
        {"dma read offset", [&] { return card.DmaTransfer(KDR7_DMA_FIRST_AVAILABLE, true, 3, host, 0x100, 0x1000); },
         IOCTL_KDR7_DMA_READ, cat(cat(Words({7, 0, 3, 0}), addr(hostAddress)), Words({0x100, 0, 0x1000, 0, 1, 0}))},
        {"dma write offset", [&] { return card.DmaTransfer(KDR7_DMA1, false, 2, host, 0x40, 64); },
         IOCTL_KDR7_DMA_WRITE, cat(cat(Words({0, 0, 2, 0}), addr(hostAddress)), Words({0, 0x40, 64, 0, 1, 0}))},
        {"write with offsets", [&] { return card.DmaWriteWithOffsets(KDR7_DMA1, 1, host, 0, 0x10, 8); },
         IOCTL_KDR7_DMA_WRITE, cat(cat(Words({0, 0, 1, 0}), addr(hostAddress)), Words({0, 0x10, 8, 0, 1, 0}))},
        {"write with no offsets", [&] { return card.DmaWriteWithOffsets(KDR7_DMA1, 1, host, 0, 0, 8); },
         IOCTL_KDR7_DMA_WRITE_FRAME, cat(cat(Words({0, 0, 1, 0}), addr(hostAddress)), Words({0, 0, 8, 0, 1, 0}))},
        {"driver buffer write", [&] { return card.DmaWriteFrameDriverBuffer(KDR7_DMA1, 4, 0x1122334455ull, 0x20, 0x30, 16, 9); },
         IOCTL_KDR7_DMA_WRITE_FRAME, cat(cat(Words({0, 0, 4, 0}), addr(0x1122334455ull)), Words({0x20, 0x30, 16, 0, 0, 9}))},
        {"driver buffer read", [&] { return card.DmaReadFrameDriverBuffer(KDR7_DMA1, 4, 0x99, 16, 0, 0, 1); },
         IOCTL_KDR7_DMA_READ_FRAME, cat(cat(Words({0, 0, 4, 0}), addr(0x99)), Words({0, 0, 16, 0, 1, 1}))},
        {"segment write", [&] { return card.DmaTransfer(KDR7_DMA2, false, 5, host, 0, 32, 4, 128, 256, true); },
         IOCTL_KDR7_DMA_WRITE_FRAME_SEGMENT, cat(cat(Words({1, 0, 5, 0}), addr(hostAddress)), Words({0, 0, 32, 0, 4, 128, 256, 0}))},
        {"segment read offset", [&] { return card.DmaTransfer(KDR7_DMA2, true, 5, host, 8, 32, 4, 128, 256, true); },
         IOCTL_KDR7_DMA_READ_SEGMENT, cat(cat(Words({1, 0, 5, 0}), addr(hostAddress)), Words({8, 0, 32, 0, 4, 128, 256, 0}))},
    };
    for (const Row& r : rows) {
        port.calls.clear();
        EXPECT_TRUE(r.op()) << r.name;
        // Exactly one request per operation: an extra register read or a retry would fail the row,
        // since reads are recorded as well.
        ASSERT_EQ(port.calls.size(), 1u) << r.name;
        EXPECT_EQ(port.calls[0].code, r.code) << r.name;
        EXPECT_EQ(port.calls[0].payload, r.payload) << r.name;
    }
}

TEST_F(RequestsTest, MessagesPassTheHeaderAddressAndCommandsTheirRecords)
{
    KDR7GetRegisters message(std::set<unsigned int>{1, 2});
    ASSERT_TRUE(card.KDR7Message(&message.mHeader));
    ASSERT_EQ(port.calls.size(), 1u);
    EXPECT_EQ(port.calls[0].code, IOCTL_ZUKKDR7_MESSAGE);
    // The driver receives the address of the header member, not of the message object around it.
    // The two can differ, so passing the object would be wrong.
    EXPECT_EQ(port.calls[0].argument, &message.mHeader);

    port.calls.clear();
    hevcMessageHeader hevc = {1, 8};
    ASSERT_TRUE(card.HevcSendMessage(&hevc));
    EXPECT_EQ(port.calls.at(0).code, IOCTL_ZUKKDR7_HEVC_MESSAGE);
    EXPECT_EQ(port.calls.at(0).argument, &hevc);

    port.calls.clear();
    VIREROROVERUZ_DATA start(VIREROROVERUZ_COMMAND_START, KDR7CROSSPOINT_CHANNEL2);
    ASSERT_TRUE(card.VireRoroveruz(start));
    EXPECT_EQ(port.calls.at(0).code, IOCTL_KDR7_VIREROROVERUZ_CONTROL);
    // A control command hands over the whole command record itself, unlike the status query below.
    EXPECT_EQ(port.calls.at(0).argument, &start);

    port.calls.clear();
    VIREROROVERUZ_STATUS_STRUCT status = {};
    VIREROROVERUZ_DATA query(VIREROROVERUZ_COMMAND_GET_STATUS, KDR7CROSSPOINT_CHANNEL2);
    // For a status query pvVal1 carries the address of the caller's result structure as an
    // integer. The request gets that address directly, so the driver fills the caller's structure
    // without a copy.
    query.pvVal1 = reinterpret_cast<uintptr_t>(&status);
    ASSERT_TRUE(card.VireRoroveruz(query));
    EXPECT_EQ(port.calls.at(0).code, IOCTL_KDR7_VIREROROVERUZ_STATUS);
    EXPECT_EQ(port.calls.at(0).argument, &status);

    // Refused commands issue nothing.
    ZUKDebugCapture capture;
    port.calls.clear();
    for (uint32_t code : {10u, 15u}) {
        VIREROROVERUZ_DATA bad(static_cast<VireRoroveruzCommand>(code), KDR7CROSSPOINT_CHANNEL1);
        EXPECT_FALSE(card.VireRoroveruz(bad));
    }
    // The log check below needs its text only once; it is the empty list that covers both codes.
    EXPECT_TRUE(port.calls.empty());
    EXPECT_TRUE(capture.Contains("Unsupported AC command type in VireRoroveruz()"));

    // A transfer whose audio byte count is not a multiple of 4 never reaches the driver.
    uint8_t transfer[168] = {}, transferStatus[160] = {};
    // The audio byte count sits at byte 32 of the transfer record. 6 leaves a remainder of 2 when
    // divided by 4 and is refused; 8 passes.
    uint32_t six = 6;
    std::memcpy(transfer + 32, &six, 4);
    VIREROROVERUZ_DATA xfer(VIREROROVERUZ_COMMAND_TRANSFER, KDR7CROSSPOINT_CHANNEL1);
    xfer.pvVal1 = reinterpret_cast<uintptr_t>(transfer);
    xfer.pvVal2 = reinterpret_cast<uintptr_t>(transferStatus);
    EXPECT_FALSE(card.VireRoroveruz(xfer));
    EXPECT_TRUE(port.calls.empty());
    uint32_t eight = 8;
    std::memcpy(transfer + 32, &eight, 4);
    EXPECT_TRUE(card.VireRoroveruz(xfer));
    ASSERT_EQ(port.calls.size(), 1u);
    EXPECT_EQ(port.calls[0].code, IOCTL_KDR7_VIREROROVERUZ_TRANSFER);
    // Crosspoint first, the transfer record at 8, 516 zero bytes of routing at 336.
    const std::vector<uint8_t>& p = port.calls[0].payload;
    // Unlike the status query, a transfer goes out in a larger record built by the interface, so
    // its bytes are checked and not its address. The routing starts at 336 = 8 + 168 + 160, after
    // the crosspoint, the transfer record and its status.
    ASSERT_EQ(p.size(), 896u);
    EXPECT_EQ(std::memcmp(p.data() + 8, transfer, 164), 0);
    EXPECT_TRUE(std::all_of(p.begin() + 336, p.begin() + 852, [](uint8_t b) { return b == 0; }));
}

// Fails one request at a time and checks the return value, the log text and the caller's
// variables. Then come calls that succeed as requests but bring a negative answer, and calls
// refused before a request is made.
TEST_F(RequestsTest, FailuresAreReportedAndAnswersCopiedOnlyOnSuccess)
{
    ZUKDebugCapture capture;
    struct Row {
        unsigned long code;
        std::function<bool()> op;
        const char* text;
    };
    uint32_t value = 77;
    uint32_t host[4] = {};
    const std::vector<Row> rows = {
        {IOCTL_KDR7_READ_REGISTER, [&] { return card.ReadRegister(3, value); }, "IOCTL_KDR7_READ_REGISTER failed"},
        {IOCTL_KDR7_WRITE_REGISTER, [&] { return card.WriteRegister(3, 1); }, "IOCTL_KDR7_WRITE_REGISTER failed"},
        {IOCTL_KDR7_WAITFOR_INTERRUPT, [&] { return card.WaitForInterrupt(eOutput1, 68); },
         "IOCTL_KDR7_WAITFOR_INTERRUPT failed"},
        {IOCTL_KDR7_INTERRUPT_CONTROL, [&] { return card.ConfigureInterrupt(false, eInput1); },
         "IOCTL_KDR7_INTERRUPT_CONTROL failed"},
        {IOCTL_KDR7_DMA_READ_FRAME, [&] { return card.DmaTransfer(KDR7_DMA1, true, 0, host, 0, 16); },
         "IOCTL_KDR7_DMA_READ_FRAME failed"},
        {IOCTL_KDR7_SETUP_BOARD, [&] { return card.SetupBoard(); }, "IOCTL_KDR7_SETUP_BOARD failed"},
    };
    for (const Row& r : rows) {
        // Only this request fails; the others keep working, so the text found must come from the
        // operation in this row.
        port.failCode = r.code;
        capture.Clear();
        EXPECT_FALSE(r.op()) << r.text;
        EXPECT_TRUE(capture.Contains(r.text)) << r.text;
    }
    EXPECT_EQ(value, 77u);  // the 0xDEADBEEF preset never reaches the caller
    port.failCode = 0;

    // Shifts above 31 are refused before any request.
    port.calls.clear();
    capture.Clear();
    EXPECT_FALSE(card.ReadRegister(0, value, 0x78, 32));
    EXPECT_FALSE(card.WriteRegister(0, 1, 0x78, 40));
    EXPECT_TRUE(port.calls.empty());
    EXPECT_TRUE(capture.Contains("Shift 32 > 31, reg=0 msk=0x00000078"));
    EXPECT_EQ(value, 77u);

    // Debug messages: success with a zero answer word is still false.
    port.answerWord = 0;
    EXPECT_FALSE(card.ControlDriverDebugMessages(1, true));
    // A wait that timed out is not an event.
    unsigned int events = 5;
    card.SetInterruptEventCount(eOutput1, 0);
    // The answer word is still 0 from the check above, so the request returns 0 and yet reports a
    // timeout. The counter must stay at 0; it rises to 1 only with the wait that gets a nonzero
    // answer.
    EXPECT_FALSE(card.WaitForInterrupt(eOutput1, 68));
    card.GetInterruptEventCount(eOutput1, events);
    EXPECT_EQ(events, 0u);
    port.answerWord = 1;
    EXPECT_TRUE(card.WaitForInterrupt(eOutput1, 68));
    card.GetInterruptEventCount(eOutput1, events);
    EXPECT_EQ(events, 1u);

    // Counting only counted kinds.
    port.calls.clear();
    EXPECT_FALSE(card.GetInterruptCount(eDMA1, value));
    EXPECT_FALSE(card.GetInterruptCount(eGetIntCount, value));
    // The cast selects the overload that takes a pointer. Its null destination is refused before a
    // request goes out.
    EXPECT_FALSE(card.GetInterruptCount(eOutput1, static_cast<unsigned int*>(nullptr)));
    EXPECT_TRUE(port.calls.empty());
}

TEST_F(RequestsTest, DriverBufferWindowThatDoesNotFit32BitsIsRefused)
{
    ZUKDebugCapture capture;
    // The window size is the buffer count times the frame size, so with a frame size of 0 the
    // overflow below could not occur.
    ASSERT_GT(card.GetFrameBufferSize(), 0u);
    // With frames of 1 MiB the product is 0x1000 * 0x100000 = 0x100000000, one more than 32 bits
    // can hold. A truncated product would map a window far too small, so the call refuses and
    // leaves the pointer null.
    port.registerValue = 0x1000;  // 4096 driver buffers of a whole frame each
    uint32_t* base = nullptr;
    EXPECT_FALSE(card.GetDMADriverBufferAddress(&base));
    EXPECT_EQ(base, nullptr);
    EXPECT_TRUE(capture.Contains("driver-buffer window of "));
    port.registerValue = 0;
    EXPECT_FALSE(card.MapDMADriverBuffer());
    EXPECT_TRUE(capture.Contains("numDmaDriverBuffers == 0"));
}

TEST_F(RequestsTest, PeerToPeerRecords)
{
    VIREROROVERUZ_P2P_STRUCT record;
    // The garbage shows which side sets the size. Preparing a target (true) writes 32 into the
    // record itself, while a transfer to a target (false) expects the caller to bring a record
    // that already says 32.
    std::memset(&record, 0xAB, sizeof(record));
    VIREROROVERUZ_P2P_STRUCT* p = &record;
    ASSERT_TRUE(card.DmaTransfer(KDR7_DMA1, KDR7_CHANNEL1, true, 1, 2, 3, 4, 5, 6, p));
    EXPECT_EQ(record.p2pSize, 32u);
    ASSERT_EQ(port.calls.size(), 1u);
    EXPECT_EQ(port.calls[0].code, IOCTL_KDR7_DMA_P2P);
    // Word 0 of the request is the target flag; the engine KDR7_DMA1 is 0 and could not give this
    // 1.
    EXPECT_EQ(port.calls[0].payload[0], 1);

    ZUKDebugCapture capture;
    port.calls.clear();
    // The size must match exactly: a record that claims 28 bytes instead of 32 is refused before a
    // request is made.
    record.p2pSize = 28;
    EXPECT_FALSE(card.DmaTransfer(KDR7_DMA1, KDR7_CHANNEL1, false, 1, 2, 3, 4, 5, 6, p));
    EXPECT_TRUE(capture.Contains("p2pSize=28 != sizeof(CHANNEL_P2P_STRUCT) 32"));
    VIREROROVERUZ_P2P_STRUCT* none = nullptr;
    EXPECT_FALSE(card.DmaTransfer(KDR7_DMA1, KDR7_CHANNEL1, false, 1, 2, 3, 4, 5, 6, none));
    EXPECT_TRUE(capture.Contains("P2PData is NULL"));
    EXPECT_TRUE(port.calls.empty());
}

// A driver whose analog LTC registers change on every read.
class RestlessTimecodePort : public ScriptedPort {
   public:
    // Answers only the source select and the two LTC registers itself and passes other requests
    // on. Its read counter therefore measures just the timecode loop.
    int Ioctl(int fd, unsigned long code, void* argument) override
    {
        if (code == IOCTL_KDR7_READ_REGISTER) {
            uint32_t reg;
            std::memcpy(&reg, argument, 4);
            uint32_t value;
            if (reg == 10165)
                value = 254;  // analog LTC selected
            else if (reg == 112 || reg == 113)
                value = changing ? ++counter : 0x12345678;
            else
                return ScriptedPort::Ioctl(fd, code, argument);
            std::memcpy(static_cast<uint8_t*>(argument) + 4, &value, 4);
            ++reads;
            return 0;
        }
        return ScriptedPort::Ioctl(fd, code, argument);
    }
    bool changing = true;
    uint32_t counter = 0;
    int reads = 0;
};

TEST(RequestsTimecode, ReadsUntilTwoAgreeButNeverForever)
{
    RestlessTimecodePort port;
    KDR7SetDevicePort(&port);
    {
        // The inner block destroys the card while the port is still installed; taking the port
        // away first would leave an open card without the driver it was opened on.
        CKDR7LinuxDriverInterface card;
        ASSERT_TRUE(card.Open(uint16_t(0)));
        RP188_STRUCT rp;
        EXPECT_FALSE(card.ReadRP188Registers(KDR7_CHANNEL1, nullptr));
        EXPECT_FALSE(card.ReadRP188Registers(KDR7_CHANNEL1, &rp));  // bounded: gives up
        // The limit is deliberately loose: it proves that the loop ends without fixing the number
        // of attempts.
        EXPECT_LT(port.reads, 100);
        port.changing = false;
        ASSERT_TRUE(card.ReadRP188Registers(KDR7_CHANNEL1, &rp));
        // The selected source 254 is 0xFE and lands in the top byte: 0xFE << 24 = 0xFE000000. The
        // status register reads 0 here, so the LTC flag 0x00020000 is not added.
        EXPECT_EQ(rp.fDBB, 0xFE000000u);
        EXPECT_EQ(rp.fLo, 0x12345678u);
        EXPECT_EQ(rp.fHi, 0x12345678u);
    }
    KDR7SetDevicePort(nullptr);
}

TEST(RequestsSubscriptions, BaseSubscriptionResetsAndReportsCounts)
{
    ScriptedPort port;
    KDR7SetDevicePort(&port);
    {
        CKDR7LinuxDriverInterface card;
        ZUKDebugCapture capture;
        unsigned int* handle = nullptr;
        card.SetInterruptEventCount(eOutput1, 3);
        // The qualified name calls the base version directly and skips a virtual override, so the
        // counter reset and the log lines are seen on their own. This works on a card that was
        // never opened.
        ASSERT_TRUE(card.CKDR7DriverInterface::ConfigureSubscription(true, eOutput1, handle));
        unsigned int c = 9;
        card.GetInterruptEventCount(eOutput1, c);
        EXPECT_EQ(c, 0u);
        EXPECT_TRUE(capture.Contains("Subscribing 'eOutput1' (0), event counter reset"));
        // Two bumps after the reset to 0 give the "2 event(s)" in the unsubscribe line; the 3 set
        // earlier must not show up in it.
        card.BumpEventCount(eOutput1);
        card.BumpEventCount(eOutput1);
        ASSERT_TRUE(card.CKDR7DriverInterface::ConfigureSubscription(false, eOutput1, handle));
        EXPECT_TRUE(capture.Contains("Unsubscribing 'eOutput1' (0), 2 event(s) received"));
        EXPECT_FALSE(card.CKDR7DriverInterface::ConfigureSubscription(true, static_cast<INTERRUPT_ENUMS>(41), handle));
    }
    KDR7SetDevicePort(nullptr);
}

TEST(RequestsClosed, NothingOpenMeansNoRequestsOrRefusals)
{
    ScriptedPort port;
    KDR7SetDevicePort(&port);
    CKDR7LinuxDriverInterface card;
    uint32_t host[4];
    EXPECT_FALSE(card.DmaTransfer(KDR7_DMA1, true, 0, host, 0, 16));
    hevcMessageHeader hevc = {0, 8};
    EXPECT_FALSE(card.HevcSendMessage(&hevc));
    EXPECT_FALSE(card.KDR7Message(nullptr));
    EXPECT_TRUE(port.calls.empty());
    EXPECT_EQ(card.GetDeviceID(), DEVICE_ID_NOTFOUND);
    // Closing an object that is not open counts as success, unlike CloseRemote, which returns
    // false when it holds no client.
    EXPECT_TRUE(card.Close());

    ZUKDebugCapture capture;
    port.openFails = true;
    EXPECT_FALSE(card.Open(uint16_t(12)));
    EXPECT_EQ(port.opened, "/dev/zukkdr712");
    EXPECT_TRUE(capture.Contains("Failed to open '/dev/zukkdr712'"));
    // After a failed open no request may follow, because there is no valid handle to issue it on.
    EXPECT_TRUE(port.calls.empty());
    KDR7SetDevicePort(nullptr);
}

}  // namespace

// A driver that counts how often the node is closed.
class ClosingPort : public ScriptedPort {
   public:
    int Close(int fd) override
    {
        ++closes;
        return ScriptedPort::Close(fd);
    }
    int closes = 0;
};

// The first close gives up the node and sets the handle to -1, so the second has nothing to
// release and does not call the port again. Both write their log line, and the device index 3 is
// kept through both.
TEST(RequestsClose, ClosingTwiceLogsTwiceAndClosesOnce)
{
    ClosingPort port;
    KDR7SetDevicePort(&port);
    {
        CKDR7LinuxDriverInterface card;
        ASSERT_TRUE(card.Open(uint16_t(3)));
        ZUKDebugCapture capture;
        EXPECT_TRUE(card.CloseLocalPhysical());
        EXPECT_TRUE(card.CloseLocalPhysical());
        EXPECT_EQ(port.closes, 1);
        size_t closedLines = 0;
        // Message group 38 is that of the driver interface; lines from other groups are left out
        // of the count.
        for (const std::string& text : capture.Texts(38))
            if (text.find("::CloseLocalPhysical: Closed deviceID=0x") != std::string::npos)
                ++closedLines;
        EXPECT_EQ(closedLines, 2u);
        EXPECT_TRUE(capture.Contains("ndx=3 hDev=42"));
        EXPECT_TRUE(capture.Contains("ndx=3 hDev=-1"));
        EXPECT_FALSE(card.IsOpen());
    }
    KDR7SetDevicePort(nullptr);
}

TEST_F(RequestsTest, AudioOutputModeReadsRegister10003)
{
    KDR7_GlobalAudioPlaybackMode mode = 7;
    EXPECT_FALSE(card.GetAudioOutputMode(nullptr));
    EXPECT_TRUE(port.calls.empty());  // no read for a null destination
    port.failCode = IOCTL_KDR7_READ_REGISTER;
    EXPECT_FALSE(card.GetAudioOutputMode(&mode));
    EXPECT_EQ(mode, 7u);  // a failed read leaves the destination alone
    // The failed read is in the list because the port records before it fails. A count of one also
    // shows that this read is not retried.
    ASSERT_EQ(port.calls.size(), 1u);
    // Puts the register number together from the first two payload bytes: 0x13 | 0x27 << 8 =
    // 0x2713 = 10003. The size check avoids reading a short payload and turns it into a mismatch.
    EXPECT_EQ(port.calls[0].payload.size() >= 4 ? port.calls[0].payload[0] | port.calls[0].payload[1] << 8 : 0,
              10003);
    port.failCode = 0;
    port.registerValue = 2;
    EXPECT_TRUE(card.GetAudioOutputMode(&mode));
    EXPECT_EQ(mode, 2u);
}

// A driver that publishes window sizes in its virtual registers and records
// every mapping it hands out.
class WindowPort : public ScriptedPort {
   public:
    // Registers in the map are answered here and not added to calls; the rest go to the scripted
    // driver, which still supplies what opening needs. The read counter covers both kinds.
    int Ioctl(int fd, unsigned long code, void* argument) override
    {
        if (code == IOCTL_KDR7_READ_REGISTER) {
            uint32_t reg;
            std::memcpy(&reg, argument, 4);
            ++reads;
            auto it = registers.find(reg);
            if (it != registers.end()) {
                // Only a register present in the map can be made to fail, so a test has to give it
                // a value as well.
                if (failRegister == reg)
                    return -1;
                std::memcpy(static_cast<uint8_t*>(argument) + 4, &it->second, 4);
                return 0;
            }
        }
        return ScriptedPort::Ioctl(fd, code, argument);
    }
    void* Mmap(void*, size_t length, int, int, int, off_t offset) override
    {
        // Recorded before the failure check, so a refused mapping is counted too. The address
        // below depends on this order: with the entry already added the first one is 0x10000000
        // and not null, the second 0x20000000. These addresses are only compared and must not be
        // dereferenced.
        maps.push_back({length, offset});
        if (failMaps)
            return reinterpret_cast<void*>(-1);
        return reinterpret_cast<void*>(uintptr_t(0x10000000) * maps.size());
    }
    int Munmap(void* address, size_t length) override
    {
        unmaps.push_back({reinterpret_cast<uintptr_t>(address), length});
        return 0;
    }
    std::map<uint32_t, uint32_t> registers;
    uint32_t failRegister = 0;
    bool failMaps = false;
    int reads = 0;
    std::vector<std::pair<size_t, off_t>> maps;
    std::vector<std::pair<uintptr_t, size_t>> unmaps;
};

// Takes the windows through their states in turn: closed object, sizes of zero, unreadable sizes,
// failing mmap, successful mapping, unmapping. The order matters because a window once mapped
// stays mapped and would hide the failures.
TEST(RequestsWindows, SizesOffsetsAndMessages)
{
    WindowPort port;
    KDR7SetDevicePort(&port);
    {
        CKDR7LinuxDriverInterface card;
        // Nothing is mapped on a closed object.
        EXPECT_FALSE(card.MapFrameBuffers());
        EXPECT_FALSE(card.MapRegisters());
        EXPECT_FALSE(card.MapTolm2Flash());
        EXPECT_FALSE(card.MapQELRegisters());
        EXPECT_TRUE(port.maps.empty());

        ASSERT_TRUE(card.Open(uint16_t(0)));
        const uint32_t frameSize = card.GetFrameBufferSize();
        ASSERT_GT(frameSize, 0u);
        ZUKDebugCapture capture;

        // A size query with a null destination reads nothing.
        port.reads = 0;
        EXPECT_FALSE(card.GetBA0MemorySize(nullptr));
        EXPECT_FALSE(card.GetDMANumDriverBuffers(nullptr));
        EXPECT_FALSE(card.GetDMADriverBufferPhysicalAddress(nullptr));
        EXPECT_EQ(port.reads, 0);

        // Zero sizes: two frame-buffer messages in order, one for the registers.
        port.registers = {{10320, 0}, {10321, 0}, {10322, 0}, {10325, 0}};
        EXPECT_FALSE(card.MapFrameBuffers());
        EXPECT_FALSE(card.MapRegisters());
        const std::vector<std::string> texts = capture.Texts(38);
        // The exact count shows that the zero-size paths log nothing else: two lines for the frame
        // buffers and one for the registers.
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_NE(texts[0].find("::MapFrameBuffers: BA1MemorySize is 0 -- module loaded with MapFrameBuffers=0?"),
                  std::string::npos);
        EXPECT_NE(texts[1].find("::MapFrameBuffers: PIO mode not available, only driverbuffer DMA."),
                  std::string::npos);
        EXPECT_NE(texts[2].find("::MapRegisters: BA0MemorySize is 0, registers not mapped."), std::string::npos);
        EXPECT_TRUE(port.maps.empty());

        // Unreadable sizes.
        port.registers = {{10320, 0x1000}, {10321, 0x100000}, {10322, 0x2000}, {10325, 0x3000}, {10323, 4}};
        const struct {
            uint32_t reg;
            std::function<bool()> map;
            const char* text;
        } unreadable[] = {
            {10321, [&] { return card.MapFrameBuffers(); }, "MapFrameBuffers failed - couldn't get BA1MemorySize"},
            {10320, [&] { return card.MapRegisters(); }, "MapRegisters failed - couldn't get BA0MemorySize"},
            {10322, [&] { return card.MapTolm2Flash(); }, "MapTolm2Flash failed - couldn't get BA4MemorySize"},
            {10325, [&] { return card.MapQELRegisters(); }, "MapQELRegisters failed - couldn't get BA2MemorySize"},
            {10323, [&] { return card.MapDMADriverBuffer(); }, "GetDMANumDriverBuffers() failed"},
        };
        for (const auto& u : unreadable) {
            port.failRegister = u.reg;
            capture.Clear();
            EXPECT_FALSE(u.map()) << u.text;
            EXPECT_TRUE(capture.Contains(u.text)) << u.text;
        }
        port.failRegister = 0;
        EXPECT_TRUE(port.maps.empty());

        // Failed mappings: the register window says nothing, the others say why.
        port.failMaps = true;
        capture.Clear();
        EXPECT_FALSE(card.MapRegisters());
        EXPECT_TRUE(capture.Texts(38).empty());
        EXPECT_FALSE(card.MapFrameBuffers());
        EXPECT_TRUE(capture.Contains("MapFrameBuffers failed in call to mmap()"));
        EXPECT_FALSE(card.MapTolm2Flash());
        EXPECT_TRUE(capture.Contains("MapTolm2Flash(): mmap of BAR4 for PCI Flash failed"));
        EXPECT_FALSE(card.MapQELRegisters());
        EXPECT_TRUE(capture.Contains("MapQELRegisters failed - couldn't map BAR2"));
        // After a failed mmap the stored address must be null and not the -1 that mmap returned,
        // or a later call would take the window for mapped.
        EXPECT_EQ(card.GetFrameBufferBaseAddress(), nullptr);
        port.failMaps = false;

        // Each window at its offset with its size; a second map asks for nothing.
        port.maps.clear();
        ASSERT_TRUE(card.MapFrameBuffers());
        ASSERT_TRUE(card.MapRegisters());
        ASSERT_TRUE(card.MapTolm2Flash());
        ASSERT_TRUE(card.MapQELRegisters());
        uint32_t* driverBuffers = nullptr;
        // Asking for the address maps the driver buffers on demand, so the explicit
        // MapDMADriverBuffer below finds the window in place.
        ASSERT_TRUE(card.GetDMADriverBufferAddress(&driverBuffers));
        EXPECT_NE(driverBuffers, nullptr);
        uint32_t* const frames = card.GetFrameBufferBaseAddress();
        EXPECT_TRUE(card.MapFrameBuffers());
        EXPECT_TRUE(card.MapDMADriverBuffer());
        EXPECT_EQ(card.GetFrameBufferBaseAddress(), frames);
        // Entries are size and offset in the order of the calls. The frame window is 0x100000
        // bytes long while the next offset is only 0x1000, so the offsets tell the driver which
        // window is meant and are not positions in one range. The last size is the 4 buffers of
        // register 10323 times the frame size.
        const std::vector<std::pair<size_t, off_t>> expected = {
            {0x100000, 0x0}, {0x1000, 0x1000}, {0x2000, 0x4000}, {0x3000, 0x8000}, {size_t(4) * frameSize, 0x2000}};
        EXPECT_EQ(port.maps, expected);

        // Unmapping the frame buffers clears the alias too.
        EXPECT_TRUE(card.UnmapFrameBuffers());
        EXPECT_EQ(card.GetFrameBufferBaseAddress(), nullptr);
        EXPECT_EQ(card.GetChannel1FrameBaseAddress(), nullptr);
        ASSERT_FALSE(port.unmaps.empty());
        // Unmapping must use the same length as the mapping, or part of the window would stay
        // mapped.
        EXPECT_EQ(port.unmaps.back().second, size_t(0x100000));
    }
    KDR7SetDevicePort(nullptr);
}

// A driver whose first board-identifier reads fail.
class FlakyBoardPort : public ClosingPort {
   public:
    int Ioctl(int fd, unsigned long code, void* argument) override
    {
        if (code == IOCTL_KDR7_READ_REGISTER) {
            uint32_t reg;
            std::memcpy(&reg, argument, 4);
            // Counts down on board-identifier reads only, so the number set is exactly how many of
            // them fail in a row before the normal answer returns.
            if (reg == 50 && boardReadsToFail > 0) {
                --boardReadsToFail;
                return -1;
            }
        }
        return ClosingPort::Ioctl(fd, code, argument);
    }
    int boardReadsToFail = 0;
};

TEST(RequestsOpen, BoardIdentifierRetryAndItsReports)
{
    FlakyBoardPort port;
    KDR7SetDevicePort(&port);
    {
        CKDR7LinuxDriverInterface card;
        // Log lines begin with the address of the object as 16 hex digits; building the same
        // prefix ties a line to this card.
        char self[32];
        std::snprintf(self, sizeof(self), "0x%016llx::", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&card)));
        // Severity of the first driver-interface line holding the fragment
        // (3 error, 6 information, 7 debug).
        auto severityOf = [](const ZUKDebugCapture& capture, const std::string& fragment) {
            for (const ZUKDebugCapture::Message& m : capture.Messages())
                if (m.group == 38 && m.text.find(fragment) != std::string::npos)
                    return m.severity;
            // No expected severity is -1, so a missing line fails the comparison just as a wrong
            // severity does.
            return -1;
        };

        // One failed read, one immediate retry that succeeds.
        ZUKDebugCapture capture;
        port.boardReadsToFail = 1;
        ASSERT_TRUE(card.Open(uint16_t(5)));
        EXPECT_EQ(port.opened, "/dev/zukkdr75");
        const std::string failed = std::string(self) +
                                   "OpenLocalPhysical: ReadRegister failed for 'kRegBoardID': ndx=5 hDev=42 id=0x";
        EXPECT_EQ(severityOf(capture, failed), 3);
        EXPECT_EQ(severityOf(capture, std::string(self) + "OpenLocalPhysical: Retry succeeded: ndx=5 hDev=42 id="),
                  7);
        EXPECT_EQ(severityOf(capture, std::string(self) +
                                          "OpenLocalPhysical: Opened '/dev/zukkdr75' devID=0x10538200 ndx=5"),
                  6);
        EXPECT_EQ(card.GetDeviceID(), DEVICE_ID_SABREL88);
        size_t errors = 0, debugNotes = 0;
        for (const ZUKDebugCapture::Message& m : capture.Messages()) {
            // Each condition is a bool and adds 0 or 1.
            errors += m.group == 38 && m.severity == 3;
            debugNotes += m.group == 38 && m.severity == 7;
        }
        // The failed first read is logged as an error even though the open succeeds; the retry
        // that works must not add a second one.
        EXPECT_EQ(errors, 1u);
        EXPECT_GE(debugNotes, 1u);
        card.Close();

        // Both reads fail: the node is closed again and nothing is open.
        capture.Clear();
        port.closes = 0;
        // One failure for the first read and one for its single retry. A third read would succeed
        // and the open would not fail.
        port.boardReadsToFail = 2;
        EXPECT_FALSE(card.Open(uint16_t(5)));
        EXPECT_FALSE(card.IsOpen());
        EXPECT_EQ(card.GetDeviceHandle(), -1);
        // The node itself was opened with handle 42 before the identifier could be read, so the
        // failed open has to give it back exactly once.
        EXPECT_EQ(port.closes, 1);
        EXPECT_EQ(severityOf(capture, "OpenLocalPhysical: ReadReg retry failed for 'kRegBoardID': ndx=5 hDev=42 id=0x"),
                  3);
    }
    KDR7SetDevicePort(nullptr);
}

// A driver that answers a peer-to-peer target preparation with peer data.
class PeerPort : public ScriptedPort {
   public:
    int Ioctl(int fd, unsigned long code, void* argument) override
    {
        // The scripted driver runs first and records the request as it was sent; the peer data
        // written afterwards does not show up in that payload.
        const int rc = ScriptedPort::Ioctl(fd, code, argument);
        if (code == IOCTL_KDR7_DMA_P2P && rc == 0)
            for (int i = 0; i < 24; ++i)
                static_cast<uint8_t*>(argument)[40 + i] = uint8_t(0xC0 + i);
        return rc;
    }
};

TEST(RequestsDma, DownSampleWarningSegmentsAndPeerData)
{
    PeerPort port;
    KDR7SetDevicePort(&port);
    {
        CKDR7LinuxDriverInterface card;
        ASSERT_TRUE(card.Open(uint16_t(0)));
        ZUKDebugCapture capture;
        auto count = [&capture](const std::string& fragment) {
            size_t n = 0;
            for (const std::string& t : capture.Texts(38))
                n += t.find(fragment) != std::string::npos;
            return n;
        };

        // The deprecated down-sample word goes out unchanged; each form warns at
        // most once in a process, on its first such call.
        port.calls.clear();
        ASSERT_TRUE(card.DmaReadFrameDriverBuffer(KDR7_DMA1, 1, 0x10, 64, 2, 0, 0));
        ASSERT_TRUE(card.DmaReadFrameDriverBuffer(KDR7_DMA1, 1, 0x10, 0, 0, 64, 2, 0, 0));
        const size_t firstWarnings = count("::DmaReadFrameDriverBuffer: downSample is deprecated");
        // The upper limit, not an exact 2, allows for warnings already given earlier in the same
        // process, for example when the tests are repeated. What must hold is that the loop below
        // adds none.
        EXPECT_LE(firstWarnings, 2u);
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(card.DmaReadFrameDriverBuffer(KDR7_DMA1, 1, 0x10, 64, 2, 0, 0));
            ASSERT_TRUE(card.DmaReadFrameDriverBuffer(KDR7_DMA1, 1, 0x10, 0, 0, 64, 2, 0, 0));
        }
        EXPECT_EQ(count("::DmaReadFrameDriverBuffer: downSample is deprecated"), firstWarnings);
        // Two calls before the loop and two in each of its two rounds: 2 + 2 * 2 = 6.
        ASSERT_EQ(port.calls.size(), 6u);
        for (const Call& c : port.calls) {
            EXPECT_EQ(c.code, IOCTL_KDR7_DMA_READ_FRAME);
            // The short and the long form must produce the same bytes. The down-sample word 2
            // stays as given, while the line pitch passed as 0 goes out as 1, just before the last
            // word.
            EXPECT_EQ(c.payload, Cat(Cat(Words({0, 0, 1, 0}), Words({0x10, 0})), Words({0, 0, 64, 2, 1, 0})));
        }

        // A segmented write at card offset 0: request 149, the caller's words in order.
        port.calls.clear();
        capture.Clear();
        uint32_t host[16] = {};
        ASSERT_TRUE(card.DmaTransfer(KDR7_DMA3, false, 9, host, 0, 48, 3, 0x300, 0x400, true));
        ASSERT_EQ(port.calls.size(), 1u);
        EXPECT_EQ(port.calls[0].code, IOCTL_KDR7_DMA_WRITE_FRAME_SEGMENT);
        const std::vector<uint8_t>& p = port.calls[0].payload;
        ASSERT_EQ(p.size(), 56u);
        // The first 24 bytes hold engine, frame and host address; the remaining 32 are eight
        // words. Both offsets are 0, followed by the byte count 48, the unused down-sample word, 3
        // segments and the two pitches 0x300 and 0x400.
        EXPECT_EQ(std::vector<uint8_t>(p.begin() + 24, p.end()), Words({0, 0, 48, 0, 3, 0x300, 0x400, 0}));
        EXPECT_EQ(count("::DmaTransfer: FRM=9 ENG=2 NB=48 Wr"), 1u);

        // A target preparation on a record with garbage in it: zeroed, sized 32,
        // and the driver's peer data comes back in bytes 8 to 31.
        VIREROROVERUZ_P2P_STRUCT record;
        std::memset(&record, 0x5A, sizeof(record));
        VIREROROVERUZ_P2P_STRUCT* p2p = &record;
        port.calls.clear();
        ASSERT_TRUE(card.DmaTransfer(KDR7_DMA1, KDR7_CHANNEL2, true, 7, 8, 9, 10, 11, 12, p2p));
        ASSERT_EQ(port.calls.size(), 1u);
        std::vector<uint8_t> sent = port.calls[0].payload;
        ASSERT_EQ(sent.size(), 64u);
        // The first 40 bytes are ten words: target flag 1, engine 0, channel 1 (KDR7_CHANNEL2
        // counted from 0), the six numbers of the call in order, and a zero word that brings the
        // peer data to byte 40.
        EXPECT_EQ(std::vector<uint8_t>(sent.begin(), sent.begin() + 40),
                  Cat(Words({1, 0, 1, 7, 8, 9, 10, 11, 12}), Words({0})));
        // The 0x5A garbage of the caller's record must not reach the driver, so the peer part of
        // the request goes out as zeros.
        EXPECT_TRUE(std::all_of(sent.begin() + 40, sent.end(), [](uint8_t b) { return b == 0; }));
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&record);
        EXPECT_EQ(record.p2pSize, 32u);
        EXPECT_EQ(bytes[4] | bytes[5] | bytes[6] | bytes[7], 0);
        // Bytes 40 to 63 of the request come back as bytes 8 to 31 of the record, behind the size
        // and four zeroed bytes.
        for (int i = 0; i < 24; ++i)
            EXPECT_EQ(bytes[8 + i], uint8_t(0xC0 + i)) << i;
    }
    KDR7SetDevicePort(nullptr);
}
