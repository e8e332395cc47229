// Bitstream messages, the flash word read and the RP 188 register read of the
// device access object, built on its virtual register access alone: a card
// whose registers are a plain map shows which registers each step touches.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <vector>

#include "kdr7devicefeatures.h"
#include "kdr7messages.h"
#include "lin/kdr7linuxdriverinterface.h"

namespace {

class MapCard : public CKDR7LinuxDriverInterface {
   public:
    bool ReadRegister(uint32_t reg, uint32_t& value, uint32_t mask = 0xFFFFFFFF, uint32_t shift = 0) override
    {
        reads.push_back(reg);
        if (reg == kRegTolmxFlashControlStatus && busyPolls > 0) {
            --busyPolls;
            value = (0x100u & mask) >> shift;
            return true;
        }
        auto it = regs.find(reg);
        if (it == regs.end())
            return false;
        value = (it->second & mask) >> shift;
        return true;
    }
    bool WriteRegister(uint32_t reg, uint32_t value, uint32_t = 0xFFFFFFFF, uint32_t = 0) override
    {
        regs[reg] = value;
        return true;
    }
    bool KDR7Message(KDR7_HEADER* header) override
    {
        static const KDR7Bitstream probe;
        const std::ptrdiff_t offset =
            reinterpret_cast<const char*>(&probe.mHeader) - reinterpret_cast<const char*>(&probe);
        const auto* message = reinterpret_cast<const KDR7Bitstream*>(reinterpret_cast<char*>(header) - offset);
        flags.push_back(message->mFlags);
        return messageOk;
    }
    size_t ReadsOf(uint32_t reg) const
    {
        size_t n = 0;
        for (uint32_t r : reads)
            n += r == reg;
        return n;
    }

    std::map<uint32_t, uint32_t> regs;
    std::vector<uint32_t> reads;
    std::vector<uint32_t> flags;
    bool messageOk = true;
    int busyPolls = 0;
};

TEST(BaseReads, BitstreamFlagsAndUpdateCounts)
{
    MapCard card;
    struct Case {
        const char* name;
        bool (*send)(MapCard&);
        uint32_t flags;
    } cases[] = {
        {"write", [](MapCard& c) { return c.BitstreamWrite(KDR7Buffer(), false, false); }, 0x1},
        {"write clear", [](MapCard& c) { return c.BitstreamWrite(KDR7Buffer(), true, true); }, 0x7},
        {"reset none", [](MapCard& c) { return c.BitstreamReset(false, false); }, 0x0},
        {"reset both", [](MapCard& c) { return c.BitstreamReset(true, true); }, 0x18},
        {"load first", [](MapCard& c) { return c.BitstreamLoad(true, false); }, 0x40},
        {"load second", [](MapCard& c) { return c.BitstreamLoad(false, true); }, 0x80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        card.flags.clear();
        EXPECT_TRUE(c.send(card));
        ASSERT_EQ(card.flags.size(), 1u);
        EXPECT_EQ(card.flags[0], c.flags);
    }
    // A failed write still counts the attempt (high half), not a success.
    card.regs[MapCard::kVRegDynFirmwareUpdateCounts] = 0x00050003;
    card.messageOk = false;
    EXPECT_FALSE(card.BitstreamWrite(KDR7Buffer(), false, true));
    EXPECT_EQ(card.regs[MapCard::kVRegDynFirmwareUpdateCounts], 0x00060003u);
    card.messageOk = true;
    EXPECT_TRUE(card.BitstreamWrite(KDR7Buffer(), false, true));
    EXPECT_EQ(card.regs[MapCard::kVRegDynFirmwareUpdateCounts], 0x00070004u);
}

TEST(BaseReads, FlashWordPollsTheBusyBit)
{
    MapCard card;
    card.regs[kRegTolmxFlashControlStatus] = 0;
    card.regs[kRegTolmxFlashDOUT] = 0xCAFEF00D;
    // Busy on the first two polls, clear on the third.
    card.busyPolls = 2;
    unsigned int value = 0;
    EXPECT_TRUE(card.ReadFlashULWord(0x1234, value, 3));
    EXPECT_EQ(value, 0xCAFEF00Du);
    EXPECT_EQ(card.regs[kRegTolmxFlashAddress], 0x1234u);
    EXPECT_EQ(card.regs[kRegTolmxFlashControlStatus], 11u);
    EXPECT_EQ(card.ReadsOf(kRegTolmxFlashControlStatus), 3u);
    EXPECT_EQ(card.ReadsOf(kRegTolmxFlashDOUT), 1u);
    // Two polls are not enough: false, the data register is never read.
    card.reads.clear();
    card.busyPolls = 2;
    value = 0;
    EXPECT_FALSE(card.ReadFlashULWord(0x1234, value, 2));
    EXPECT_EQ(card.ReadsOf(kRegTolmxFlashDOUT), 0u);
    EXPECT_EQ(value, 0u);
}

TEST(BaseReads, TimecodeSourcesAndInputs)
{
    MapCard card;
    RP188_STRUCT rp;
    EXPECT_FALSE(card.ReadRP188Registers(KDR7_CHANNEL1, nullptr));
    EXPECT_TRUE(card.reads.empty());

    // Analog LTC selected, LTC flag set: DBB 0xFE020000 and registers 112/113.
    card.regs[kRegBoardID] = DEVICE_ID_SABREL1;
    card.regs[MapCard::kVRegRP188SourceSelect] = 254;
    card.regs[kRegStatus] = 0x20000;
    card.regs[kRegLTCAnalogBits0_31] = 0x11223344;
    card.regs[kRegLTCAnalogBits32_63] = 0x55667788;
    ASSERT_TRUE(card.ReadRP188Registers(KDR7_CHANNEL3, &rp));
    EXPECT_EQ(rp.fDBB, 0xFE020000u);
    EXPECT_EQ(rp.fLo, 0x11223344u);
    EXPECT_EQ(rp.fHi, 0x55667788u);

    // The RP 188 pair of input 1; a model with one input ignores the select.
    ASSERT_EQ(KDR7DeviceGetNumVideoInputs(DEVICE_ID_SABREL1), 1u);
    card.regs[MapCard::kVRegRP188SourceSelect] = 0;
    card.regs[MapCard::kVRegInputSelect] = 1;
    card.regs[kRegRP188InOut1DBB] = 0x00010007;  // received, low byte not 0
    card.regs[kRegRP188InOut1Bits0_31] = 0x01020304;
    card.regs[kRegRP188InOut1Bits32_63] = 0x05060708;
    card.regs[kRegRP188InOut2DBB] = 0x00010007;
    rp.fDBB = 1;
    card.reads.clear();
    ASSERT_TRUE(card.ReadRP188Registers(KDR7_CHANNEL2, &rp));
    EXPECT_EQ(rp.fDBB, 0x00010007u);
    EXPECT_EQ(rp.fLo, 0x01020304u);
    EXPECT_EQ(rp.fHi, 0x05060708u);
    EXPECT_EQ(card.ReadsOf(kRegRP188InOut2DBB), 0u);

    // Received bit clear: false and the record untouched.
    card.regs[kRegRP188InOut1DBB] = 0x00000007;
    RP188_STRUCT before = rp;
    EXPECT_FALSE(card.ReadRP188Registers(KDR7_CHANNEL1, &rp));
    EXPECT_EQ(rp.fDBB, before.fDBB);
    EXPECT_EQ(rp.fLo, before.fLo);
    EXPECT_EQ(rp.fHi, before.fHi);
}

}  // namespace
