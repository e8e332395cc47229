// Registers on the simulated card: mask and shift, batch reads and their
// fallback, register messages, framing checks, the recorder, parameters and
// bitstream messages.
#include <cstring>

#include "kdr7messages.h"
#include "kdr7simfirmwareapi.h"
#include "simfixture.h"
#include "system/zukdebugcapture.h"

namespace {

// The tests drive a card through its own calls and check the result from the other side, by
// peeking and poking registers and reading the request counters of the simulator, so a wrong write
// cannot hide behind an equally wrong read. They start from freshly reset simulated cards with
// card 0 open. A planted failure is given a count of one, so that a single matching request is
// refused and later ones go through. Counters are reset right before the calls being measured,
// because opening the card and earlier steps also issue requests.
class SimRegisters : public SimTest {
   protected:
    void SetUp() override
    {
        // The base goes first because it fetches the simulator and resets the cards; opening
        // before that would have the reset pull the state out from under an open card.
        SimTest::SetUp();
        ASSERT_TRUE(card.Open(uint16_t(0)));
    }
    CKDR7LinuxDriverInterface card;
};

// A write must give (initial & ~mask) | ((value << shift) & mask), and a read (register &
// readMask) >> readShift. In the first row 0xAB << 8 is 0xAB00, which replaces the 0x56 byte of
// 0x12345678 and gives 0x1234AB78.
TEST_F(SimRegisters, MaskAndShiftRules)
{
    struct Row {
        uint32_t initial, value, mask, shift, after, readMask, readShift, read;
    };
    const Row rows[] = {
        {0x12345678, 0xAB, 0x0000FF00, 8, 0x1234AB78, 0x0000FF00, 8, 0xAB},
        {0x00000000, 0xF, 0x00000078, 3, 0x00000078, 0x00000078, 3, 0xF},
        {0xFFFFFFFF, 0x0, 0x80000000, 31, 0x7FFFFFFF, 0x80000000, 31, 0},
        {0x00000000, 0x1FF, 0x000000F0, 4, 0x000000F0, 0xFFFFFFFF, 0, 0xF0},  // bits outside the mask are dropped
        {0xDEADBEEF, 0x01234567, 0xFFFFFFFF, 0, 0x01234567, 0x00FF0000, 16, 0x23},
        {0x0000FFFF, 0x5, 0x00000000, 0, 0x0000FFFF, 0x0000000F, 0, 0xF},  // empty mask writes nothing
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(sim->PokeRegister(0, 300, r.initial));
        EXPECT_TRUE(card.WriteRegister(300, r.value, r.mask, r.shift));
        // The raw value is peeked as well as read through the card, so a failing row tells whether
        // the write or the read got the mask wrong.
        uint32_t raw = 0, read = 0;
        sim->PeekRegister(0, 300, raw);
        EXPECT_EQ(raw, r.after) << std::hex << r.initial << " " << r.mask;
        EXPECT_TRUE(card.ReadRegister(300, read, r.readMask, r.readShift));
        EXPECT_EQ(read, r.read) << std::hex << r.initial << " " << r.mask;
    }
    // A shift above 31 issues no request at all.
    sim->ResetCounters();
    // The 99 is a marker: a refused read must leave the caller's variable untouched. Shifting a
    // 32-bit value by 32 is undefined in C++, so the shift has to be rejected before it is used.
    uint32_t v = 99;
    EXPECT_FALSE(card.ReadRegister(0, v, 0x78, 32));
    EXPECT_FALSE(card.WriteRegister(0, 1, 0xFFFFFFFF, 32));
    EXPECT_EQ(v, 99u);
    EXPECT_EQ(sim->Counters(0).requests, 0u);
}

TEST_F(SimRegisters, RegisterRangeAndReadOnlyIdentity)
{
    uint32_t v = 0;
    // 0xC001C is the last register that can be read; the next number, 0xC001D, is refused.
    EXPECT_TRUE(card.ReadRegister(0xC001C, v));
    EXPECT_TRUE(card.ReadRegister(11023, v));
    EXPECT_FALSE(card.ReadRegister(0xC001D, v));
    EXPECT_FALSE(card.WriteRegister(0x100000, 1));
    EXPECT_TRUE(card.WriteRegister(50, 0x1234));  // accepted, ignored
    // Reading back is the only way to see that the write had no effect, since it returned true.
    // Success of a write to this register does not mean that the value was stored.
    EXPECT_TRUE(card.ReadRegister(50, v));
    EXPECT_EQ(v, kModel);
    EXPECT_TRUE(card.ReadRegister(10000, v));
    EXPECT_EQ(v, 0x04400000u);
    // Reset values the open and the engines rely on.
    EXPECT_TRUE(card.ReadRegister(1, v));
    EXPECT_EQ(v, 0x00200080u);
    EXPECT_TRUE(card.ReadRegister(10401, v));
    EXPECT_EQ(v, 2u);
}

TEST_F(SimRegisters, BatchReadUsesOneMessageAndFallsBackToSingleReads)
{
    sim->PokeRegister(0, 60, 0x60);
    sim->PokeRegister(0, 61, 0x61);
    sim->PokeRegister(0, 62, 0x62);
    std::vector<KDR7RegInfo> regs = {KDR7RegInfo(60), KDR7RegInfo(61), KDR7RegInfo(62)};
    sim->ResetCounters();
    ASSERT_TRUE(card.ReadRegisters(regs));
    EXPECT_EQ(regs[0].registerValue, 0x60u);
    EXPECT_EQ(regs[1].registerValue, 0x61u);
    EXPECT_EQ(regs[2].registerValue, 0x62u);
    // One message and no single register reads prove that the whole list travelled together.
    EXPECT_EQ(sim->Counters(0).messages, 1u);
    EXPECT_EQ(sim->Counters(0).registerReads, 0u);

    // The message refused: single reads, register 61 left alone.
    sim->FailMessage(0, 0x72656752, 1);  // 'regR'
    // The 7 given to the entries marks those that nobody filled in. After the fallback register 61
    // still holds 7 although the call returns true, so a caller cannot tell from the result that
    // this entry is stale. Three entries therefore cost two single reads.
    regs = {KDR7RegInfo(60, 7), KDR7RegInfo(61, 7), KDR7RegInfo(62, 7)};
    sim->ResetCounters();
    ASSERT_TRUE(card.ReadRegisters(regs));
    EXPECT_EQ(regs[0].registerValue, 0x60u);
    EXPECT_EQ(regs[1].registerValue, 7u);
    EXPECT_EQ(regs[2].registerValue, 0x62u);
    EXPECT_EQ(sim->Counters(0).registerReads, 2u);

    // Empty list: true without a request; closed card: false.
    std::vector<KDR7RegInfo> none;
    sim->ResetCounters();
    EXPECT_TRUE(card.ReadRegisters(none));
    EXPECT_EQ(sim->Counters(0).requests, 0u);

    // The failure index starts at 0 so that 0xFFFFFFFF can only come from the call. Unlike an
    // empty vector, a count of zero is an error here, even with a valid array.
    unsigned int failed = 0;
    EXPECT_FALSE(card.ReadRegisterMulti(0, &failed, regs.data()));
    EXPECT_EQ(failed, 0xFFFFFFFFu);
    KDR7RegInfo arr[2] = {KDR7RegInfo(60), KDR7RegInfo(62)};
    EXPECT_TRUE(card.ReadRegisterMulti(2, &failed, arr));
    EXPECT_EQ(arr[1].registerValue, 0x62u);
}

// A register that cannot be read does not fail the message. The call returns true, and the caller
// has to ask for the bad registers to learn that 7 is missing while 3 and 9 are good.
TEST_F(SimRegisters, ReadMessageReportsABadRegister)
{
    sim->PokeRegister(0, 3, 33);
    sim->PokeRegister(0, 9, 99);
    sim->FailRegisterRead(0, 7, 1);
    KDR7GetRegisters message(std::set<unsigned int>{3, 7, 9});
    ASSERT_TRUE(card.KDR7Message(&message.mHeader));
    std::set<unsigned int> bad;
    ASSERT_TRUE(message.GetBadRegisters(bad));
    EXPECT_EQ(bad, std::set<unsigned int>{7});
    std::map<unsigned int, unsigned int> values;
    ASSERT_TRUE(message.GetRegisterValues(values));
    // Indexing the map inserts 0 for a missing key, so the expected values are non-zero: a
    // register left out of the result would show up as a mismatch.
    EXPECT_EQ(values[3], 33u);
    EXPECT_EQ(values[9], 99u);
}

TEST_F(SimRegisters, WriteMessageAppliesInOrderAndReportsFailures)
{
    // Register 301 is written twice to expose the order: 0xF0 first, then 3 under mask 0x0F, gives
    // 0xF3. The other way round, the full write would come last and leave 0xF0. Register 303
    // follows the failing 302 to show that the remaining writes are still applied.
    std::vector<KDR7RegInfo> writes = {KDR7RegInfo(301, 0xF0), KDR7RegInfo(301, 0x3, 0x0F, 0), KDR7RegInfo(302, 5),
                                       KDR7RegInfo(303, 6)};
    sim->FailRegisterWrite(0, 302, 1);
    KDR7SetRegisters message(writes);
    ASSERT_TRUE(card.KDR7Message(&message.mHeader));
    uint32_t v = 0;
    sim->PeekRegister(0, 301, v);
    EXPECT_EQ(v, 0xF3u);
    sim->PeekRegister(0, 303, v);
    EXPECT_EQ(v, 6u);
    std::vector<KDR7RegInfo> failed;
    ASSERT_TRUE(message.GetFailedRegisterWrites(failed));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].registerNumber, 302u);

    // A whole message refused is a failed message.
    sim->FailMessage(0, 0x72656757, 1);  // 'regW'
    KDR7SetRegisters refused(writes);
    // The capture has to exist before the call, because the text it looks for is logged while the
    // message fails.
    ZUKDebugCapture capture;
    EXPECT_FALSE(card.KDR7Message(&refused.mHeader));
    EXPECT_TRUE(capture.Contains("IOCTL_ZUKKDR7_MESSAGE failed"));
}

// Each row damages one field of an otherwise well-formed message, so a refusal can be pinned on
// that field.
TEST_F(SimRegisters, CorruptFramingIsRefused)
{
    struct Row {
        const char* name;
        std::function<void(KDR7GetRegisters&)> damage;
    };
    const std::vector<Row> rows = {
        {"tag", [](KDR7GetRegisters& m) { m.mHeader.tag = 0x12345678; }},
        {"type", [](KDR7GetRegisters& m) { m.mHeader.type = 0; }},
        {"size larger", [](KDR7GetRegisters& m) { m.mHeader.size = 4096; }},
        {"size smaller", [](KDR7GetRegisters& m) { m.mHeader.size = 8; }},
        {"pointer size", [](KDR7GetRegisters& m) { m.mHeader.pointerSize = 4; }},
        {"trailer tag", [](KDR7GetRegisters& m) { m.mTrailer.trailerTag = 0; }},
        {"type of another size", [](KDR7GetRegisters& m) { m.mHeader.type = 0x76646174; }},  // 'vdat'
    };
    for (const Row& r : rows) {
        KDR7GetRegisters message(std::set<unsigned int>{1});
        r.damage(message);
        sim->ResetCounters();
        EXPECT_FALSE(card.KDR7Message(&message.mHeader)) << r.name;
        // The counter belongs to the simulated driver, so a count of one shows that the message
        // reached it and was turned down there. The zero register count below shows that no
        // results were filled in.
        EXPECT_EQ(sim->Counters(0).messagesRefused, 1u) << r.name;
        EXPECT_EQ(message.mOutNumRegisters, 0u) << r.name;
    }
    EXPECT_FALSE(card.KDR7Message(nullptr));
}

// Passing true to the start call records writes without sending them to the card. Of the three
// writes made here, the first is recorded and held back, the second goes to the card during the
// pause and is not recorded, and the third is recorded after the resume.
TEST_F(SimRegisters, RecorderKeepsWritesAndCanHoldThemBack)
{
    sim->PokeRegister(0, 310, 1);
    EXPECT_TRUE(card.StartRecordRegisterWrites(true));
    // Starting again while a recording runs is refused.
    EXPECT_FALSE(card.StartRecordRegisterWrites(true));
    EXPECT_TRUE(card.WriteRegister(310, 2, 0xFF, 0));
    uint32_t v = 0;
    sim->PeekRegister(0, 310, v);
    EXPECT_EQ(v, 1u);  // held back
    EXPECT_TRUE(card.PauseRecordRegisterWrites());
    EXPECT_TRUE(card.WriteRegister(310, 3));
    sim->PeekRegister(0, 310, v);
    EXPECT_EQ(v, 3u);
    EXPECT_TRUE(card.ResumeRecordRegisterWrites());
    EXPECT_TRUE(card.WriteRegister(311, 4));
    EXPECT_TRUE(card.StopRecordRegisterWrites());
    // The list is fetched after the stop, so stopping must not clear it. Entries keep their mask
    // and shift, not just the resulting value, which lets a replay change the same bits.
    std::vector<KDR7RegInfo> recorded;
    card.GetRecordedRegisterWrites(recorded);
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0], KDR7RegInfo(310, 2, 0xFF, 0));
    EXPECT_EQ(recorded[1], KDR7RegInfo(311, 4));
    EXPECT_EQ(card.GetNumRecordedRegisterWrites(), 2u);
    EXPECT_FALSE(card.IsRecordingRegisterWrites());
}

TEST_F(SimRegisters, DeviceParameters)
{
    unsigned int v = 77;
    EXPECT_EQ(card.GetNumSupported(2046), 8u);  // eight audio systems, no mixer bit
    EXPECT_EQ(card.GetNumSupported(2047), 8u);
    EXPECT_FALSE(card.IsSupported(84));
    // This one bit changes three answers: item 2046 goes from 8 to 10, item 2047 from 8 to 9, and
    // item 84 from unsupported to supported.
    sim->PokeRegister(0, 267, 1u << 18);
    EXPECT_EQ(card.GetNumSupported(2046), 10u);
    EXPECT_EQ(card.GetNumSupported(2047), 9u);
    EXPECT_TRUE(card.GetBoolParam(84, v));
    EXPECT_EQ(v, 1u);
    sim->PokeRegister(0, 5959, 0x4);
    EXPECT_TRUE(card.IsSupported(88));
    // The two getters treat a refused item differently: the boolean one leaves the marker 77 in
    // place, while the numeric one overwrites it with 0.
    v = 77;
    EXPECT_FALSE(card.GetBoolParam(26, v));
    EXPECT_FALSE(card.GetBoolParam(104, v));
    EXPECT_EQ(v, 77u);
    EXPECT_FALSE(card.GetNumericParam(2045, v));
    EXPECT_EQ(v, 0u);
    EXPECT_TRUE(card.IsSupported(18));  // capture
    EXPECT_TRUE(card.IsSupported(12));  // two or more audio channels
    EXPECT_EQ(card.GetNumSupported(2019), 8u);  // audio systems
    EXPECT_FALSE(card.GetSupportedItems(KDR7_ENUMS_VIDEO_FORMAT).empty());
}

TEST_F(SimRegisters, BitstreamMessagesAndUpdateCounts)
{
    std::vector<unsigned int> status;
    ASSERT_TRUE(card.BitstreamStatus(status));
    ASSERT_EQ(status.size(), 6u);
    EXPECT_EQ(status[3], 0u);

    uint32_t bytes[16] = {};
    KDR7Buffer bitstream(bytes, sizeof(bytes));
    ASSERT_TRUE(card.BitstreamWrite(bitstream, true, true));
    uint32_t counts = 0;
    sim->PeekRegister(0, 10643, counts);
    // The upper half of the register counts attempts and the lower half successes. One good write
    // gives 0x00010001, and the refused one after it raises only the upper half, to 0x00020001.
    EXPECT_EQ(counts, 0x00010001u);
    sim->FailMessage(0, 0x62747374, 1);  // 'btst'
    EXPECT_FALSE(card.BitstreamWrite(bitstream, false, true));
    sim->PeekRegister(0, 10643, counts);
    EXPECT_EQ(counts, 0x00020001u);  // attempt counted, success not

    sim->FailMessage(0, 0x62747374, 1);
    EXPECT_FALSE(card.BitstreamStatus(status));
    // The vector still held six words from the first call, so this checks that a failed request
    // clears old results instead of leaving them to be taken for new ones.
    EXPECT_TRUE(status.empty());

    // The word read is the flash's, delivered through register 61.
    KDR7SimFirmwareAPI* firmware = KDR7SimGetFirmwareAPI();
    ASSERT_NE(firmware, nullptr);
    // The bytes are stored lowest first, so FE CA 00 00 in flash reads back as the word
    // 0x0000CAFE.
    const uint8_t cafe[4] = {0xFE, 0xCA, 0x00, 0x00};
    ASSERT_TRUE(firmware->WriteFlash(0, 0x100, cafe, 4));
    unsigned int word = 0;
    EXPECT_TRUE(card.ReadFlashULWord(0x100, word, 1000));
    EXPECT_EQ(word, 0xCAFEu);
    uint32_t out = 0;
    sim->PeekRegister(0, 61, out);
    EXPECT_EQ(out, 0xCAFEu);
    // The same word was read successfully just before, so the third argument of 0 alone makes this
    // call fail.
    EXPECT_FALSE(card.ReadFlashULWord(0x100, word, 0));
}

TEST_F(SimRegisters, HousekeepingRequests)
{
    EXPECT_TRUE(card.SetupBoard());
    EXPECT_TRUE(card.RestoreHardwareProcampRegisters());
    EXPECT_TRUE(card.ControlDriverDebugMessages(2, true));
    EXPECT_TRUE(card.SetAudioOutputMode(3));
    uint32_t mode = 0;
    EXPECT_FALSE(card.GetAudioOutputMode(nullptr));
    EXPECT_TRUE(card.GetAudioOutputMode(&mode));
    // The mode is read back through the card, which ties the setter above to the getter.
    EXPECT_EQ(mode, 3u);
    hevcMessageHeader hevc = {1, 8};
    ZUKDebugCapture capture;
    EXPECT_FALSE(card.HevcSendMessage(&hevc));  // no codec on this model
    EXPECT_TRUE(capture.Contains("IOCTL_ZUKKDR7_MESSAGE failed"));
}

}  // namespace
