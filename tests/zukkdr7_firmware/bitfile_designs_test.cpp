// Design-to-device maps and the flash-compatibility check.
#include <gtest/gtest.h>

#include "firmwarefiles.h"
#include "kdr7bitfile.h"

namespace {

// Tables of designs and device numbers check the lookups in both directions and the decision
// whether a design may be flashed onto a device. Designs under test are wrapped in a generated
// bitfile and run through the real header parser, so the lookups work on the name, user ID and
// flags as parsed. A lookup without a match has a fixed answer: 0xFFFFFFFF for a device, 0 for a
// bitfile number and an empty string for a name.
KDR7DeviceID Dev(uint32_t id) { return KDR7DeviceID(id); }

// A parsed bitfile with the given design field.
struct Parsed {
    explicit Parsed(const std::string& design)
    {
        fwtest::BitfileSpec s;
        s.design = design;
        const std::vector<uint8_t> bytes = fwtest::MakeBitfile(s);
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow. A parse failure is therefore recorded and the test carries on with the unparsed
        // bitfile.
        EXPECT_EQ(bitfile.ParseHeaderFromBuffer(bytes.data(), bytes.size()), "") << design;
    }
    CKDR7Bitfile bitfile;
};

TEST(BitfileDesigns, DeviceOfABitfile)
{
    // The user ID holds the design number in its top byte and the bitfile number in its third:
    // 0x01006300 means design 1, bitfile 0x63 = 99.
    struct Case {
        const char* design;
        uint32_t device;
    } cases[] = {
        {"vorn_oe;UserID=0x03001100;", 0x10922401},  // design 3, bitfile 17
        {"mivo5;UserID=0x01006300;", 0xFFFFFFFF},    // no pair, no fall-back to the name
        {"M3G_quad_p2p;COMPRESS=TRUE", 0x10322950},
        {"M3G_QUAD_P2P;COMPRESS=TRUE", 0xFFFFFFFF},  // the name map is case-sensitive
        {"sabrel_88;COMPRESS=TRUE", 0x10538200},
        {"mivo5_oe_cfg12;COMPRESS=TRUE", 0x10798410},
        {"glevan_design;x", 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design);
        Parsed p(c.design);
        EXPECT_EQ(uint32_t(p.bitfile.GetDeviceID()), c.device);
    }
    EXPECT_EQ(uint32_t(CDesignNameToIDMapMaker::DesignNameToID("")), 0xFFFFFFFFu);
    EXPECT_EQ(uint32_t(CDesignNameToIDMapMaker::DesignNameToID("GLEVAN")), 0x10668200u);
}

TEST(BitfileDesigns, PairsAndNames)
{
    // The device has to be looked up, not computed: for design 3, bitfile 24 belongs to 0x10922400
    // while bitfile 17 belongs to 0x10922401.
    EXPECT_EQ(uint32_t(CKDR7Bitfile::ConvertToDeviceID(3, 24)), 0x10922400u);
    EXPECT_EQ(uint32_t(CKDR7Bitfile::ConvertToDeviceID(1, 32)), 0x10798420u);
    EXPECT_EQ(uint32_t(CKDR7Bitfile::ConvertToDeviceID(2, 4)), 0xFFFFFFFFu);
    EXPECT_EQ(CKDR7Bitfile::ConvertToDesignID(Dev(0x10798405)), 1u);
    EXPECT_EQ(CKDR7Bitfile::ConvertToBitfileID(Dev(0x10798405)), 5u);
    EXPECT_EQ(CKDR7Bitfile::ConvertToDesignID(Dev(0x10798403)), 1u);  // first pair in key order
    EXPECT_EQ(CKDR7Bitfile::ConvertToBitfileID(Dev(0x10798406)), 6u);
    EXPECT_EQ(CKDR7Bitfile::ConvertToBitfileID(Dev(0x10244800)), 0u);
    EXPECT_EQ(uint32_t(CKDR7Bitfile::GetDeviceIDFromHardwareDesignName("MIVO5_8K")), 0x10798402u);
    EXPECT_EQ(uint32_t(CKDR7Bitfile::GetDeviceIDFromHardwareDesignName("glevan")), 0xFFFFFFFFu);
    EXPECT_EQ(CKDR7Bitfile::GetPrimaryHardwareDesignName(Dev(0x10798406)), "mivo5_oe_cfg2");
    EXPECT_EQ(CKDR7Bitfile::GetPrimaryHardwareDesignName(Dev(0x10922407)), "vorn_oe_cfg7");
    EXPECT_EQ(CKDR7Bitfile::GetPrimaryHardwareDesignName(Dev(0x10266401)), "");
}

TEST(BitfileDesigns, CanFlashDevice)
{
    // A device can accept designs other than its own: 0x10798406, whose primary name is
    // mivo5_oe_cfg2, also takes mivo5 and vorn_3dlut_tprom.
    struct Case {
        const char* design;
        uint32_t device;
        bool can;
    } cases[] = {
        {"mivo5;COMPRESS=TRUE", 0x10798406, true},
        {"mivo5_12g;COMPRESS=TRUE", 0x10798406, true},
        {"vorn_3dlut_tprom;COMPRESS=TRUE", 0x10798406, true},
        {"vorn_3dlut;COMPRESS=TRUE", 0x10798406, false},
        {"mivo5_oe_cfg2;COMPRESS=TRUE", 0x10798406, true},   // its own model
        {"mivo5_oe_cfg2;COMPRESS=TRUE", 0x10798407, false},  // outside the set, only its own
        {"vorn_diags;COMPRESS=TRUE", 0x10922499, true},
        {"vorn_diags;COMPRESS=TRUE", 0x10922400, false},
        {"sabrel1pcie;COMPRESS=TRUE", 0x10244800, true},
        {"sabrel_88;COMPRESS=TRUE", 0x10244800, false},
        {"sabrel88_top;COMPRESS=TRUE", 0x10538200, true},
        {"m3g_quad;COMPRESS=TRUE", 0x10294700, true},
        {"sb44_12g;COMPRESS=TRUE", 0x10832402, true},
        {"sabrel_88;PARTIAL=TRUE", 0x10538200, false},  // partial and clear never go into flash
        {"sabrel_88;CLEAR=TRUE", 0x10538200, false},
        {"sabrel_88;COMPRESS=TRUE", 0xFFFFFFFF, false},  // unknown model
    };
    for (const Case& c : cases) {
        // The device appears in decimal in the trace, not in the hex form of the table.
        SCOPED_TRACE(std::string(c.design) + " on " + std::to_string(c.device));
        // Partial and clear designs must parse without error here, so their refusal comes from the
        // flash check itself.
        Parsed p(c.design);
        EXPECT_EQ(p.bitfile.CanFlashDevice(Dev(c.device)), c.can);
    }
}

}  // namespace
