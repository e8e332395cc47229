// Register database: the input crosspoint <-> (crosspoint-select register, byte) maps.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "kdr7registerexpert.h"

namespace {

using RE = CKDR7RegisterExpert;
// Plays two roles: it fills the unassigned byte slots in the table below, and it is the value
// GetInputCrosspointID must return for a register and byte that select nothing.
constexpr KDR7InputCrosspointID kNone = KDR7_INPUT_CROSSPOINT_INVALID;

// The card's crosspoint-select registers, byte 0 to byte 3.
struct SelectRegister {
    uint32_t reg;
    // The position in the array is the byte index the lookups use, so an unused byte needs an
    // explicit kNone to keep later entries in place. Register 264, for example, starts with kNone,
    // so its first real input sits at byte 1.
    KDR7InputCrosspointID bytes[4];
};

// Each test except the route ROM one takes expectations from this table or repeats values from it.
// Its 35 rows give 140 byte slots, 16 of them kNone, which leaves the 124 assigned inputs the
// tests count. Adding or removing an entry means updating those literal counts too.
const SelectRegister kSelectRegisters[] = {
    {136, {KDR7_XptLUT1Input, KDR7_XptCSC1VidInput, KDR7_XptConversionModInput, KDR7_XptCompressionModInput}},
    {137, {KDR7_XptFrameBuffer1Input, KDR7_XptFrameSync1Input, KDR7_XptFrameSync2Input, KDR7_XptDualLinkOut1Input}},
    {138, {KDR7_XptAnalogOutInput, KDR7_XptSDIOut1Input, KDR7_XptSDIOut2Input, KDR7_XptCSC1KeyInput}},
    {139, {KDR7_XptMixer1FGVidInput, KDR7_XptMixer1FGKeyInput, KDR7_XptMixer1BGVidInput, KDR7_XptMixer1BGKeyInput}},
    {140, {KDR7_XptFrameBuffer2Input, KDR7_XptLUT2Input, KDR7_XptCSC2VidInput, KDR7_XptCSC2KeyInput}},
    {141, {KDR7_XptWaterMarker1Input, KDR7_XptIICT1Input, KDR7_XptHDMIOutInput, KDR7_XptOEInput}},
    {163, {KDR7_XptWaterMarker2Input, kNone, KDR7_XptDualLinkOut2Input, kNone}},
    {164, {KDR7_XptSDIOut3Input, KDR7_XptSDIOut4Input, KDR7_XptSDIOut5Input, kNone}},
    {174, {KDR7_XptMultiLinkOut1Input, KDR7_XptMultiLinkOut1InputDS2, kNone, kNone}},
    {191, {KDR7_XptDualLinkIn1Input, KDR7_XptDualLinkIn1DSInput, KDR7_XptDualLinkIn2Input, KDR7_XptDualLinkIn2DSInput}},
    {193, {KDR7_XptLUT3Input, KDR7_XptLUT4Input, KDR7_XptLUT5Input, KDR7_Xpt3DLUT1Input}},
    {250, {KDR7_XptMixer2FGVidInput, KDR7_XptMixer2FGKeyInput, KDR7_XptMixer2BGVidInput, KDR7_XptMixer2BGKeyInput}},
    {251, {KDR7_XptSDIOut1InputDS2, KDR7_XptSDIOut2InputDS2, kNone, kNone}},
    {263, {KDR7_XptFrameBuffer3Input, kNone, KDR7_XptFrameBuffer4Input, kNone}},
    {264, {kNone, KDR7_XptSDIOut3InputDS2, KDR7_XptSDIOut5InputDS2, KDR7_XptSDIOut4InputDS2}},
    {301, {KDR7_XptCSC3VidInput, KDR7_XptCSC3KeyInput, KDR7_XptCSC4VidInput, KDR7_XptCSC4KeyInput}},
    {302, {KDR7_XptDualLinkIn3Input, KDR7_XptDualLinkIn3DSInput, KDR7_XptDualLinkIn4Input, KDR7_XptDualLinkIn4DSInput}},
    {303, {KDR7_XptDualLinkOut3Input, KDR7_XptDualLinkOut4Input, KDR7_XptDualLinkOut5Input, kNone}},
    {352, {KDR7_XptCSC5VidInput, KDR7_XptCSC5KeyInput, kNone, kNone}},
    {356, {KDR7_Xpt4KDCQ1Input, KDR7_Xpt4KDCQ2Input, KDR7_Xpt4KDCQ3Input, KDR7_Xpt4KDCQ4Input}},
    {357, {kNone, KDR7_XptHDMIOutQ2Input, KDR7_XptHDMIOutQ3Input, KDR7_XptHDMIOutQ4Input}},
    {400, {KDR7_XptFrameBuffer5Input, KDR7_XptFrameBuffer6Input, KDR7_XptFrameBuffer7Input, KDR7_XptFrameBuffer8Input}},
    {401, {KDR7_XptSDIOut6Input, KDR7_XptSDIOut6InputDS2, KDR7_XptSDIOut7Input, KDR7_XptSDIOut7InputDS2}},
    {402, {KDR7_XptSDIOut8Input, KDR7_XptSDIOut8InputDS2, KDR7_XptCSC6VidInput, KDR7_XptCSC6KeyInput}},
    {403, {KDR7_XptCSC7VidInput, KDR7_XptCSC7KeyInput, KDR7_XptCSC8VidInput, KDR7_XptCSC8KeyInput}},
    {404, {KDR7_XptLUT6Input, KDR7_XptLUT7Input, KDR7_XptLUT8Input, kNone}},
    {405, {KDR7_XptDualLinkIn5Input, KDR7_XptDualLinkIn5DSInput, KDR7_XptDualLinkIn6Input, KDR7_XptDualLinkIn6DSInput}},
    {406, {KDR7_XptDualLinkIn7Input, KDR7_XptDualLinkIn7DSInput, KDR7_XptDualLinkIn8Input, KDR7_XptDualLinkIn8DSInput}},
    {407, {KDR7_XptDualLinkOut6Input, KDR7_XptDualLinkOut7Input, KDR7_XptDualLinkOut8Input, kNone}},
    {408, {KDR7_XptMixer3FGVidInput, KDR7_XptMixer3FGKeyInput, KDR7_XptMixer3BGVidInput, KDR7_XptMixer3BGKeyInput}},
    {409, {KDR7_XptMixer4FGVidInput, KDR7_XptMixer4FGKeyInput, KDR7_XptMixer4BGVidInput, KDR7_XptMixer4BGKeyInput}},
    {506, {KDR7_Xpt425Mux1AInput, KDR7_Xpt425Mux1BInput, KDR7_Xpt425Mux2AInput, KDR7_Xpt425Mux2BInput}},
    {507, {KDR7_Xpt425Mux3AInput, KDR7_Xpt425Mux3BInput, KDR7_Xpt425Mux4AInput, KDR7_Xpt425Mux4BInput}},
    {508, {KDR7_XptFrameBuffer1DS2Input, KDR7_XptFrameBuffer2DS2Input, KDR7_XptFrameBuffer3DS2Input,
           KDR7_XptFrameBuffer4DS2Input}},
    {509, {KDR7_XptFrameBuffer5DS2Input, KDR7_XptFrameBuffer6DS2Input, KDR7_XptFrameBuffer7DS2Input,
           KDR7_XptFrameBuffer8DS2Input}},
};

// Inverts the table into input id -> (register, byte), skipping kNone slots. An input listed twice
// would overwrite its earlier entry and shrink the map, which the caller's size check of 124 would
// reveal.
std::map<uint32_t, std::pair<uint32_t, uint32_t>> ExpectedByInput()
{
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> result;
    for (const SelectRegister& sr : kSelectRegisters)
        for (uint32_t i = 0; i < 4; ++i)
            if (sr.bytes[i] != kNone)
                result[sr.bytes[i]] = {sr.reg, i};
    return result;
}

// Walks the raw id range rather than the table, so ids without a select byte are checked for a
// clean failure in the same pass as the 124 that have one.
TEST(RegDbCrosspoints, EveryInputFindsItsRegisterAndByte)
{
    const auto expected = ExpectedByInput();
    ASSERT_EQ(expected.size(), 124u);
    size_t found = 0;
    for (uint32_t id = 0; id <= 140; ++id) {
        // Starting from 1 rather than the failure value proves that a failed lookup itself writes
        // 0xFFFFFFFF to both outputs.
        uint32_t reg = 1, index = 1;
        const bool ok =
            RE::GetCrosspointSelectGroupRegisterInfo(static_cast<KDR7InputCrosspointID>(id), reg, index);
        auto it = expected.find(id);
        if (it == expected.end()) {
            EXPECT_FALSE(ok) << id;
            EXPECT_EQ(reg, 0xFFFFFFFFu) << id;
            EXPECT_EQ(index, 0xFFFFFFFFu) << id;
            continue;
        }
        ++found;
        // Fatal, unlike the checks after it, because reg and index are only meaningful for the
        // reverse lookup once this one has succeeded.
        ASSERT_TRUE(ok) << id;
        EXPECT_EQ(reg, it->second.first) << id;
        EXPECT_EQ(index, it->second.second) << id;
        // And back.
        EXPECT_EQ(RE::GetInputCrosspointID(reg, index), static_cast<KDR7InputCrosspointID>(id)) << id;
    }
    // Guards the loop bound: a table input with an id above 140 would never be visited, and this
    // count would fall short of 124.
    EXPECT_EQ(found, 124u);
}

// Names particular inputs that must fail the lookup, along with the invalid marker and id 0, then
// pins a few successful lookups with literal numbers that don't go through the table.
TEST(RegDbCrosspoints, InputsWithoutSelectorByteCannotBeRouted)
{
    for (KDR7InputCrosspointID id :
         {KDR7_XptMultiLinkOut2Input, KDR7_XptMultiLinkOut2InputDS2, KDR7_XptAnalogOutCompositeOut,
          KDR7_XptStereoLeftInput, KDR7_XptStereoRightInput, KDR7_XptProAmpInput, KDR7_XptUpdateRegister,
          KDR7_XptCSC1KeyFromInput2, kNone, static_cast<KDR7InputCrosspointID>(0)}) {
        uint32_t reg = 0, index = 0;
        EXPECT_FALSE(RE::GetCrosspointSelectGroupRegisterInfo(id, reg, index)) << id;
        EXPECT_EQ(reg, 0xFFFFFFFFu);
        EXPECT_EQ(index, 0xFFFFFFFFu);
    }
    // Byte 0 of register 357 is unassigned, so an answer of 1 shows that the index is the real
    // byte position and not a rank among the used bytes.
    uint32_t reg = 0, index = 0;
    ASSERT_TRUE(RE::GetCrosspointSelectGroupRegisterInfo(KDR7_XptHDMIOutQ2Input, reg, index));
    EXPECT_EQ(reg, 357u);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(RE::GetInputCrosspointID(402, 2), KDR7_XptCSC6VidInput);
}

// Checks the reverse direction slot by slot, including the empty ones. With 124 filled slots here
// and 124 distinct keys in ExpectedByInput, no input can appear twice in the table.
TEST(RegDbCrosspoints, EveryRegisterByteMapsBackOrIsUnassigned)
{
    size_t assigned = 0;
    for (const SelectRegister& sr : kSelectRegisters) {
        for (uint32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(RE::GetInputCrosspointID(sr.reg, i), sr.bytes[i]) << sr.reg << "/" << i;
            if (sr.bytes[i] != kNone)
                ++assigned;
        }
        // A register has only bytes 0 to 3, so an index past the end must yield the invalid id
        // instead of wrapping around or reaching a neighbouring register's entry. The largest
        // uint32_t covers arithmetic that could overflow.
        for (uint32_t i : {4u, 5u, 0xFFFFFFFFu})
            EXPECT_EQ(RE::GetInputCrosspointID(sr.reg, i), kNone) << sr.reg << "/" << i;
    }
    EXPECT_EQ(assigned, 124u);
    // Registers around and between the select registers map nothing.
    for (uint32_t reg : {0u, 135u, 142u, 439u, 510u, 3072u, 0xFFFFFFFFu})
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(RE::GetInputCrosspointID(reg, i), kNone) << reg << "/" << i;
}

TEST(RegDbCrosspoints, RoutingClassIsExactlyTheSelectRegisters)
{
    std::set<uint32_t> expected;
    for (const SelectRegister& sr : kSelectRegisters)
        expected.insert(sr.reg);
    // The set drops duplicates, so a size of 35 confirms that no register has two rows.
    ASSERT_EQ(expected.size(), 35u);
    // Comparing whole sets catches both a select register left out of the class and an extra
    // register put into it.
    EXPECT_EQ(RE::GetRegistersForClass("kRegClass_Routing"), expected);
    // Register 439 carries a select-group name but has no row in the table, and the previous test
    // expects its bytes to map to nothing. It must therefore stay out of the routing class despite
    // its name.
    EXPECT_FALSE(RE::IsRegisterInClass(439, "kRegClass_Routing"));
    EXPECT_EQ(RE::GetDisplayName(439), "kRegXptSelectGroup31");
    for (uint32_t reg : expected) {
        // Preset to Default so that a call returning true without setting the decoder would not
        // pass on a leftover value.
        KDR7RegDecoder kind = KDR7RegDecoder::Default;
        ASSERT_TRUE(RE::GetRegisterDecoder(reg, kind));
        EXPECT_EQ(kind, KDR7RegDecoder::XptGroupReg);
    }
}

// Covers the 1024 registers from 3072 to 4095. Names below 3600 follow a layout of four
// consecutive registers per input, and the two literal checks at the end tie that layout to
// specific inputs.
TEST(RegDbCrosspoints, RouteRomRegistersAreNamedPerInputAndReadOnly)
{
    for (uint32_t reg = 3072; reg <= 4095; ++reg) {
        const std::string name = RE::GetDisplayName(reg);
        // Looking the name up again must return this register alone, which proves the names are
        // unique as well as present.
        ASSERT_EQ(RE::GetRegistersWithName(name, KDR7_REGNAME_EXACT), std::set<uint32_t>{reg}) << name;
        EXPECT_TRUE(RE::IsRegisterInClass(reg, "kRegClass_ReadOnly")) << reg;
        EXPECT_TRUE(RE::IsRegisterInClass(reg, "kRegClass_XptROM")) << reg;
        // The first 528 registers hold 132 inputs of four registers each; the last block ends at
        // 3072 + 4 * 131 + 3 = 3599.
        if (reg < 3600) {
            EXPECT_EQ(name.rfind("kRegXptValid", 0), 0u) << name;
            // 3072 is a multiple of 4, so reg % 4 is the position within an input's block.
            // Register 3250 gives 2, and its name must end in '2'.
            EXPECT_EQ(name.back(), static_cast<char>('0' + reg % 4)) << name;
        } else {
            // Searching backwards from position 0 can only match at the very start, so this is a
            // prefix test; the rest of the name is left unchecked here.
            EXPECT_EQ(name.rfind("kRegXptValue", 0), 0u) << name;
        }
    }
    // Input numbers start at 1, hence the subtraction: input 45 begins at 3072 + 176 = 3248, and
    // adding 2 gives register 3250. Input 101 below begins at 3472.
    EXPECT_EQ(RE::GetDisplayName(3072 + 4 * (45 - 1) + 2), "kRegXptValidSDIOut1Input2");
    EXPECT_EQ(RE::GetDisplayName(3072 + 4 * (101 - 1)), "kRegXptValidHDMIOutInput0");
}

}  // namespace
