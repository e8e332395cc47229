// Register-info printers.
#include <gtest/gtest.h>

#include <cstring>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kdr7messages.h"
#include "kdr7publicinterface.h"
#include "kdr7registerexpert.h"

namespace {

// Pins the exact text of the register-info printers. The helpers print into a fresh string stream
// and return its text, so no formatting state passes from one check to the next. A single register
// write has a plain form in square brackets and a code form, which reads as a WriteRegister call
// with any decoded value in a trailing comment. Lists, batch messages and bank-select messages
// reuse the plain form, while sets and maps show register names. For messages, the expected header
// and trailer are printed from the message itself.
std::string Plain(const KDR7RegInfo& info)
{
    std::ostringstream oss;
    oss << info;
    return oss.str();
}

// The device matters only to the decoded comment; most checks leave it at DEVICE_ID_NOTFOUND.
std::string Code(const KDR7RegInfo& info, int radix, KDR7DeviceID device = DEVICE_ID_NOTFOUND)
{
    std::ostringstream oss;
    KDR7PrintRegInfoCode(oss, info, radix, device);
    return oss.str();
}

template <typename T>
std::string Text(const T& value)
{
    std::ostringstream oss;
    oss << value;
    return oss.str();
}

TEST(RegDbPrinters, PlainForm)
{
    // Mask and shift appear only when they restrict something: a mask of 0xFFFFFFFF and a shift of
    // 0 are left out, each independently of the other. The last case here has a full mask and a
    // shift of 3, and so prints only "shf=3".
    EXPECT_EQ(Plain(KDR7RegInfo(0, 1, 0xFF, 0)), "[kRegGlobalControl|0: val=0x00000001 msk=0x000000FF]");
    EXPECT_EQ(Plain(KDR7RegInfo(0, 1)), "[kRegGlobalControl|0: val=0x00000001]");
    EXPECT_EQ(Plain(KDR7RegInfo(136, 0xABCDEF12, 0xFF00, 8)),
              "[kRegXptSelectGroup1|136: val=0xABCDEF12 msk=0x0000FF00 shf=8]");
    EXPECT_EQ(Plain(KDR7RegInfo(2312, 0, 0xFFFFFFFF, 3)), "[Reg 0x0908|2312: val=0x00000000 shf=3]");
    // The caller's stream state does not leak in; afterwards the stream is
    // in decimal with a space fill and lower-case letters.
    std::ostringstream oss;
    // The stream is set to hex, upper case and a '*' fill on purpose. Were any of it kept, 255
    // would print as "FF", or the padded 7 as "**7".
    oss << std::hex << std::uppercase << std::setfill('*');
    oss << KDR7RegInfo(10, 255) << " " << 255 << " " << std::setw(3) << 7 << " " << std::hex << 255;
    EXPECT_EQ(oss.str(), "[kRegVidProcXptControl|10: val=0x000000FF] 255   7 ff");
    // The octal code form returns to decimal; a map with entries too.
    std::ostringstream octal;
    octal << std::hex;
    KDR7PrintRegInfoCode(octal, KDR7RegInfo(600, 8), 8, DEVICE_ID_NOTFOUND) << " " << 10;
    // In hex the trailing 10 would print as "a", so the last three characters prove the return to
    // decimal.
    EXPECT_EQ(octal.str().substr(octal.str().size() - 3), " 10");
    std::ostringstream map;
    map << std::hex << std::map<unsigned int, unsigned int>{{0, 255}} << " " << 10;
    EXPECT_EQ(map.str(), "RegValues:1[kRegGlobalControl=0xff] 10");
}

TEST(RegDbPrinters, CodeFormInEveryRadix)
{
    // The radix changes only the value and the mask. The shift stays decimal and the decoded
    // comment is the same in each case; the unsupported radix 7 gives the hex form.
    const KDR7RegInfo info(377, 0x12345678, 0x0000FF00, 8);
    // The decoded value's lines become one comment, joined by ", ".
#define DECODED_377 "Frame Rate: KDR7_FRAMERATE_UNKNOWN, Frame Geometry: KDR7_FG_720x612, Standard: KDR7_STANDARD_1080p"
    const struct {
        int radix;
        const char* text;
    } cases[] = {
        {2,
         "theDevice.WriteRegister (kRegGlobalControlCh2, 00010010.00110100.01010110.01111000, "
         "00000000.00000000.11111111.00000000, 8);\t// Reg 377  // " DECODED_377},
        {8, "theDevice.WriteRegister (kRegGlobalControlCh2, 2215053170, 177400, 8);\t// Reg 377  // " DECODED_377},
        {10,
         "theDevice.WriteRegister (kRegGlobalControlCh2, 305419896, 65280, 8);\t// Reg 377  // " DECODED_377},
        {16,
         "theDevice.WriteRegister (kRegGlobalControlCh2, 0x12345678, 0x0000FF00, 8);\t// Reg 377  // " DECODED_377},
        {7,
         "theDevice.WriteRegister (kRegGlobalControlCh2, 0x12345678, 0x0000FF00, 8);\t// Reg 377  // " DECODED_377},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Code(info, c.radix), c.text) << c.radix;
#undef DECODED_377

    // Octal has no leading zero; whole-register writes have no mask or shift.
    EXPECT_EQ(Code(KDR7RegInfo(2, 8), 8), "theDevice.WriteRegister (kRegCh1PCIAccessFrame, 10);\t// Reg 2");
    // Zero must still print one digit.
    EXPECT_EQ(Code(KDR7RegInfo(2, 0), 8), "theDevice.WriteRegister (kRegCh1PCIAccessFrame, 0);\t// Reg 2");
}

TEST(RegDbPrinters, CodeFormOfReadOnlyAndUnnamedRegisters)
{
    // For a read-only register the call itself is commented out, so the line does nothing if it is
    // used as code. The decoded text still follows in a second comment.
    EXPECT_EQ(Code(KDR7RegInfo(119, 5), 10), "//\ttheDevice.WriteRegister (kRegSysmonVccIntDieTemp, 5);\t// Reg 119"
                                             "  // Die Temperature: -273.15 Celcius  (-459.67 Fahrenheit), Core Voltage:  0.00 Volts DC");
    // A fallback name has a space: the number goes into the call, the name into the comment.
    EXPECT_EQ(Code(KDR7RegInfo(2312, 5), 16), "theDevice.WriteRegister (2312, 0x00000005);\t// Reg 0x0908");
    // This register has a proper name, but one with spaces, so it is treated like a fallback name.
    // Of the value 5, bit 0 gives "HANC Y enable: Y"; the other enables stay at N.
    EXPECT_EQ(Code(KDR7RegInfo(4096, 5), 16), "theDevice.WriteRegister (4096, 0x00000005);\t// Extract 1 Control"
                                              "  // HANC Y enable: Y, VANC Y enable: N, HANC C enable: N, VANC C enable: N, "
                                              "Progressive video: N, Synchronize: field, Memory writes: Enabled, "
                                              "SD Y+C Demux: Disabled, Metadata from: MSBs");
    // With the flag, Print gives the radix-16 code form.
    std::ostringstream oss;
    KDR7PrintRegInfo(oss, KDR7RegInfo(4, 3), true);
    EXPECT_EQ(oss.str(), "theDevice.WriteRegister (kRegCh1InputFrame, 0x00000003);\t// Reg 4");
}

// Puts the value and the device into its text, so the test can see that both reach an installed
// decoder, and spreads them over three lines to exercise the joining.
class ThreeLineDecoder : public RegisterExpert::Decoder {
public:
    std::string operator()(uint32_t, uint32_t value, KDR7DeviceID device) const override
    {
        return "Line A\nValue " + std::to_string(value) + "\nDevice " + std::to_string(device);
    }
};

TEST(RegDbPrinters, MultiLineDecodedValueBecomesOneComment)
{
    // InstallDecoder is given an address, so the decoder is static to stay alive for as long as
    // the pointer may be used.
    static const ThreeLineDecoder decoder;
    ASSERT_TRUE(RegisterExpert::InstallDecoder(KDR7RegDecoder::BoardID, &decoder));
    EXPECT_EQ(Code(KDR7RegInfo(10640, 7), 10, static_cast<KDR7DeviceID>(42)),
              "theDevice.WriteRegister (kVRegBaseFirmwareDeviceID, 7);\t// Reg 10640  // Line A, Value 7, Device 42");
    RegisterExpert::InstallDecoder(KDR7RegDecoder::BoardID, nullptr);
}

// The count line comes first, then one plain form per line, each ended by a line break. An empty
// list is the count line alone.
TEST(RegDbPrinters, ListForm)
{
    EXPECT_EQ(Text(std::vector<KDR7RegInfo>()), "0 regs:\n");
    EXPECT_EQ(Text(std::vector<KDR7RegInfo>{KDR7RegInfo(0, 1), KDR7RegInfo(2309, 2, 3, 4)}),
              "2 regs:\n[kRegGlobalControl|0: val=0x00000001]\n"
              "[kRegAudioMixerMutes|2309: val=0x00000002 msk=0x00000003 shf=4]\n");
}

TEST(RegDbPrinters, SetAndMapForms)
{
    EXPECT_EQ(Text(std::set<unsigned int>()), "[0 regs: ]");
    // Registers come out in ascending order whatever the order in the braces, because std::set and
    // std::map sort their keys.
    EXPECT_EQ(Text(std::set<unsigned int>{136, 0, 2312}), "[3 regs: kRegGlobalControl, kRegXptSelectGroup1, Reg 0x0908]");
    EXPECT_EQ(KDR7RegNumSetToString({10006}), "[1 regs: VIRTUALREG_START+6]");
    EXPECT_EQ(Text(std::map<unsigned int, unsigned int>()), "RegValues:0[]");
    EXPECT_EQ(Text(std::map<unsigned int, unsigned int>{{5, 0xABC}, {0, 0}}),
              "RegValues:2[kRegGlobalControl=0x0,kRegCh2Control=0xabc]");
    EXPECT_EQ(KDR7RegisterNumberToString(kRegXptSelectGroup1), "kRegXptSelectGroup1");
    // Fallback names use four hex digits for small numbers, as in 0x0908, and eight here, where
    // the number needs more than 16 bits.
    EXPECT_EQ(KDR7RegisterNumberToString(static_cast<KDR7RegisterNumber>(0x12345)), "Reg 0x00012345");
}

// Builds the expected summary from the message's own fields, so the tests need not fix the header
// and trailer text. It must be called after the fields are changed, since it prints their current
// state.
std::string Summary(const KDR7SetRegisters& m)
{
    std::ostringstream oss;
    oss << m.mHeader << ": numRegs=" << m.mInNumRegisters << " inRegInfos=" << m.mInRegInfos
        << " numFailures=" << m.mOutNumFailures << " outBadRegIndexes=" << m.mOutBadRegIndexes << ": "
        << m.mTrailer;
    return oss.str();
}

std::string BatchText(const KDR7SetRegisters& m)
{
    std::ostringstream oss;
    KDR7PrintSetRegisters(oss, m);
    return oss.str();
}

// Writes the indexes straight into the message's host buffer with no bounds check. The buffer must
// be allocated and hold at least as many entries as the list; the tests pass three for three
// records.
void SetIndexes(KDR7SetRegisters& m, std::initializer_list<uint16_t> indexes)
{
    uint16_t* p = static_cast<uint16_t*>(m.mOutBadRegIndexes.GetHostPointer());
    for (uint16_t index : indexes)
        *p++ = index;
}

TEST(RegDbPrinters, BatchWriteForm)
{
    KDR7SetRegisters m({KDR7RegInfo(0, 1), KDR7RegInfo(1, 2, 0xF0, 4), KDR7RegInfo(2312, 3)});
    // No failures: the summary only.
    EXPECT_EQ(BatchText(m), Summary(m));

    // Two failures, writes 2 and 0; the remaining index entry is not a report.
    m.mOutNumFailures = 2;
    SetIndexes(m, {2, 0, 0});
    // The number after "Failure" is the position in the index list, while the index stored there
    // picks the record: position 0 holds 2 and so shows register 2312.
    EXPECT_EQ(BatchText(m), Summary(m) +
                                "\nFailure 0:\t[Reg 0x0908|2312: val=0x00000003]\n"
                                "Failure 1:\t[kRegGlobalControl|0: val=0x00000001]\n");

    // An index at or past the record count is skipped.
    m.mOutNumFailures = 3;
    SetIndexes(m, {3, 1, 0xFFFF});
    // Skipped entries are not renumbered. With three records, 3 and 0xFFFF are out of range, and
    // the valid entry keeps its position, 1.
    EXPECT_EQ(BatchText(m), Summary(m) + "\nFailure 1:\t[kRegCh1Control|1: val=0x00000002 msk=0x000000F0 shf=4]\n");

    // Failures but no index buffer: the summary only.
    m.mOutBadRegIndexes.Deallocate();
    EXPECT_EQ(BatchText(m), Summary(m));

    KDR7SetRegisters empty(std::vector<KDR7RegInfo>{});
    empty.mOutNumFailures = 1;
    // With no records, a failure count of 1 still adds nothing to the summary.
    EXPECT_EQ(BatchText(empty), Summary(empty));
}

TEST(RegDbPrinters, BankSelectForm)
{
    // The last argument selects the tag, "READ" for false and "WRIT" for true; the two texts are
    // otherwise equal.
    const KDR7BankSelGetSetRegs read(KDR7RegInfo(0, 1), KDR7RegInfo(2309, 0x55), false);
    const KDR7BankSelGetSetRegs write(KDR7RegInfo(0, 1), KDR7RegInfo(2309, 0x55), true);
    std::ostringstream header;
    // Taken from one message but expected in all three, so the header must print the same for a
    // read, a write and a message without buffers.
    header << read.mHeader;
    std::ostringstream r, w;
    KDR7PrintBankSelGetSetRegs(r, read);
    KDR7PrintBankSelGetSetRegs(w, write);
    EXPECT_EQ(r.str(), header.str() +
                           " READ bankReg=[kRegGlobalControl|0: val=0x00000001] regInfos=[kRegAudioMixerMutes|2309: "
                           "val=0x00000055]");
    EXPECT_EQ(w.str(), header.str() +
                           " WRIT bankReg=[kRegGlobalControl|0: val=0x00000001] regInfos=[kRegAudioMixerMutes|2309: "
                           "val=0x00000055]");

    KDR7BankSelGetSetRegs noBuffers(KDR7RegInfo(), KDR7RegInfo(), false);
    // Once a buffer is released, its place in the text is held by "-" instead of a register.
    noBuffers.mInBankInfos.Deallocate();
    noBuffers.mInRegInfos.Deallocate();
    std::ostringstream n;
    KDR7PrintBankSelGetSetRegs(n, noBuffers);
    EXPECT_EQ(n.str(), header.str() + " READ bankReg=- regInfos=-");
}

}  // namespace
