// The flash programmer on the simulated SPI flash: geometry per chip and SPI
// flash version, program and verify (with a bank crossing), faults, raw
// files, reads and dumps, MAC addresses, the AXI SPI accessor and MCS
// package programming.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <fstream>
#include <memory>
#include <sstream>

#include "firmwarefiles.h"
#include "kdr7flashprogram.h"
#include "kdr7spiflash.h"
#include "simfirmwarefixture.h"

namespace {

const KDR7DeviceID kSabrel88 = KDR7DeviceID(0x10538200);   // SPI flash version 3
const KDR7DeviceID kMivo3G = KDR7DeviceID(0x10294700);     // version 2
const KDR7DeviceID kSabrel1 = KDR7DeviceID(0x10244800);    // version 1
const KDR7DeviceID kMivoIP = KDR7DeviceID(0x10646706);     // version 4, IP
const KDR7DeviceID kMivo5 = KDR7DeviceID(0x10798400);      // version 5
const KDR7DeviceID kQoIP = KDR7DeviceID(0x10710850);       // version 5, IP, AXI SPI flash

// Reaches the layout members a test needs to shrink.
class TestProgrammer : public CKDR7MivoFlashProgram {
   public:
    using CKDR7MivoFlashProgram::CKDR7MivoFlashProgram;
    void SetBankSizeForTest(uint32_t bytes) { mBankSize = bytes; }
    void SetFlashSizeForTest(uint32_t bytes) { mFlashSize = bytes; }
    // Records what goes into the flash address register (a bank select writes its bank there).
    bool WriteRegister(uint32_t reg, uint32_t value, uint32_t mask = 0xFFFFFFFF, uint32_t shift = 0) override
    {
        if (reg == kRegTolmxFlashAddress)
            flashAddresses.push_back(value);
        if (reg == kRegTolmxFlashControlStatus)
            commands.push_back(value);
        return CKDR7MivoFlashProgram::WriteRegister(reg, value, mask, shift);
    }
    std::vector<uint32_t> flashAddresses;
    std::vector<uint32_t> commands;  // flash controller commands, in order
    void SRecordOutput(const std::string& text) override
    {
        if (capture)
            lines.push_back(text);
        else
            CKDR7MivoFlashProgram::SRecordOutput(text);
    }
    bool capture = true;
    std::vector<std::string> lines;
};

class FlashProgramTest : public SimFirmwareTest {
   protected:
    void ReleaseCards() override { programmer.reset(); }
    // A quiet programmer on card 0 as `model` with flash chip `jedec`.
    TestProgrammer& Open(KDR7DeviceID model, uint32_t jedec = 0x010219)
    {
        programmer.reset();
        sim->SetBoardID(0, model);
        EXPECT_TRUE(firmware->SetFlashChip(0, jedec));
        if (KDR7DeviceCanDoIP(model))
            MakeIPReady();
        programmer.reset(new TestProgrammer(0));
        programmer->SetQuietMode();
        programmer->SetBusyTimeoutMs(200);
        return *programmer;
    }
    std::string WriteBitfile(const std::string& design, uint32_t programBytes)
    {
        fwtest::BitfileSpec s;
        s.design = design;
        s.programBytes = programBytes;
        image = fwtest::MakeBitfile(s);
        return dir.Write("image.bit", image);
    }

    std::unique_ptr<TestProgrammer> programmer;
    fwtest::TempDir dir;
    std::vector<uint8_t> image;
};

// ---------------------------------------------------------------- geometry

TEST_F(FlashProgramTest, GeometryPerChipAndSpiVersion)
{
    struct Case {
        const char* name;
        KDR7DeviceID model;
        uint32_t jedec, flashSize, sectorSize, mainSectors, failSafeSectors, failSafeBase, macBase, mcsInfoBase;
        bool extended;
    } cases[] = {
        {"v2 32 MiB", kMivo3G, 0x010219, 0x2000000, 0x10000, 256, 252, 0x800000, 0xFE0000, 0, false},
        {"v3 64 MiB 256 KiB", kSabrel88, 0x010220, 0x4000000, 0x40000, 64, 61, 0, 0xF80000, 0xF40000, false},
        {"v3 32 MiB", kSabrel88, 0x010219, 0x2000000, 0x10000, 256, 252, 0, 0xFE0000, 0xFD0000, false},
        {"v4 32 MiB", kMivoIP, 0x010219, 0x2000000, 0x10000, 128, 124, 0, 0xFE0000, 0xFD0000, false},
        {"v5 64 MiB extended", kMivo5, 0x20BA20, 0x4000000, 0x10000, 512, 508, 0, 0, 0, true},
        {"v5 16 MiB 256 KiB", kMivo5, 0xC22018, 0x1000000, 0x40000, 32, 31, 0, 0, 0, false},
        {"v1 16 MiB", kSabrel1, 0x012018, 0x1000000, 0x10000, 64, 63, 0xC00000, 0xFE0000, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgrammer& p = Open(c.model, c.jedec);
        EXPECT_EQ(p.FlashJedecID(), c.jedec);
        EXPECT_EQ(p.FlashSize(), c.flashSize);
        EXPECT_EQ(p.BankSize(), 0x1000000u);
        EXPECT_EQ(p.SectorSize(), c.sectorSize);
        uint32_t base = 0, sectors = 0;
        p.BlockLocation(MAIN_FLASHBLOCK, base, sectors);
        EXPECT_EQ(sectors, c.mainSectors);
        p.BlockLocation(FAILSAFE_FLASHBLOCK, base, sectors);
        EXPECT_EQ(sectors, c.failSafeSectors);
        EXPECT_EQ(base, c.failSafeBase);
        EXPECT_EQ(p.MacBase(), c.macBase);
        EXPECT_EQ(p.McsInfoBase(), c.mcsInfoBase);
        EXPECT_EQ(p.ExtendedAddressCommands(), c.extended);
    }
    TestProgrammer closed;
    EXPECT_EQ(closed.ReadDeviceID(), 0u);
    EXPECT_FALSE(closed.SetDeviceProperties());
    EXPECT_EQ(closed.FlashSize(), 0u);
}

TEST_F(FlashProgramTest, BlockNamesBanksAndFileNames)
{
    EXPECT_EQ(CKDR7MivoFlashProgram::FlashBlockIDToString(MCS_INFO_BLOCK, false), "MCS_INFO_BLOCK");
    EXPECT_EQ(CKDR7MivoFlashProgram::FlashBlockIDToString(MCS_INFO_BLOCK, true), "MCS");
    EXPECT_EQ(CKDR7MivoFlashProgram::FlashBlockIDToString(FlashBlockID(8), true), "");

    TestProgrammer& v5 = Open(kMivo5);
    ASSERT_TRUE(v5.SetFlashBlockIDBank(FAILSAFE_FLASHBLOCK));
    EXPECT_EQ(firmware->FlashBank(0), 2u);
    const uint64_t writes = firmware->FlashCounters(0).bankWrites;
    EXPECT_FALSE(v5.SetFlashBlockIDBank(AUTO_FLASHBLOCK));
    EXPECT_EQ(firmware->FlashCounters(0).bankWrites, writes);
    TestProgrammer& v3 = Open(kSabrel88);
    ASSERT_TRUE(v3.SetFlashBlockIDBank(FAILSAFE_FLASHBLOCK));
    EXPECT_EQ(firmware->FlashBank(0), 1u);
    EXPECT_EQ(v3.ReadBankSelect(), 1u);

    TestProgrammer& v2 = Open(kMivo3G);  // no bank select: nothing written
    const uint64_t before = firmware->FlashCounters(0).bankWrites;
    EXPECT_TRUE(v2.SetBankSelect(BANK_3));
    EXPECT_EQ(v2.ReadBankSelect(), 0u);
    EXPECT_EQ(firmware->FlashCounters(0).bankWrites, before);

    v2.DetermineFlashTypeAndBlockNumberFromFileName("design_fs_v2.bit");
    EXPECT_EQ(v2.FlashBlockType(), FAILSAFE_FLASHBLOCK);
    v2.DetermineFlashTypeAndBlockNumberFromFileName("design_fs.bit");
    EXPECT_EQ(v2.FlashBlockType(), MAIN_FLASHBLOCK);
    std::ostringstream errors;
    EXPECT_FALSE(v2.SetBitFile(WriteBitfile("m3g_top;COMPRESS=TRUE", 600), errors, SOC1_FLASHBLOCK));
    EXPECT_EQ(errors.str(), "Invalid flash block ID 3");
}

// ---------------------------------------------------------------- programming

TEST_F(FlashProgramTest, ProgramAndVerifyAcrossABank)
{
    // A 64 KiB bank window makes the upward walk cross banks on version 5.
    TestProgrammer& p = Open(kMivo5, 0x20BA20);
    p.SetBankSizeForTest(0x10000);
    std::ostringstream errors;
    ASSERT_TRUE(p.SetBitFile(WriteBitfile("mivo5;COMPRESS=TRUE", 0x14000), errors, MAIN_FLASHBLOCK)) << errors.str();
    p.SetBankSizeForTest(0x10000);  // SetBitFile reads the layout again
    ASSERT_EQ(p.Program(true), "");
    const size_t firstBank = 0x10000;
    EXPECT_EQ(Flash(0, firstBank), std::vector<uint8_t>(image.begin(), image.begin() + firstBank));
    EXPECT_EQ(Flash(0x1000000, image.size() - firstBank),
              std::vector<uint8_t>(image.begin() + firstBank, image.end()));
    EXPECT_EQ(firmware->FlashBank(0), 0u);
    EXPECT_EQ(firmware->FlashStatusRegister(0), 0x9Cu);
    EXPECT_TRUE(p.VerifyFlash(MAIN_FLASHBLOCK, false));
}

TEST_F(FlashProgramTest, FaultsAreReportedNeverSuccess)
{
    TestProgrammer& p = Open(kSabrel88);
    std::ostringstream errors;
    ASSERT_TRUE(p.SetBitFile(WriteBitfile("sabrel_88;COMPRESS=TRUE", 5000), errors, MAIN_FLASHBLOCK));

    // A failed page: verification names the first word that differs.
    firmware->FailFlashProgramAt(0, 0x1000);
    EXPECT_EQ(p.Program(false), "Program Didn't Verify");
    EXPECT_EQ(p.LastVerifyFailure(), 0x1000u);
    firmware->FailFlashProgramAt(0, -1);

    // A word that fails to read fails the verification too.
    ASSERT_EQ(p.Program(false), "");
    firmware->FailFlashReadAt(0, 0x800);
    EXPECT_FALSE(p.VerifyFlash(MAIN_FLASHBLOCK, true));
    KDR7Buffer buffer;
    EXPECT_FALSE(p.ReadFlash(buffer, MAIN_FLASHBLOCK, CKDR7FlashProgress::nullUpdater));
    firmware->FailFlashReadAt(0, -1);

    // A busy bit that never clears times out: erase and program fail.
    firmware->SetFlashStuckBusy(0, true);
    EXPECT_FALSE(p.EraseBlock(MAC_FLASHBLOCK));
    EXPECT_EQ(p.Program(false), "Erase failed");
    EXPECT_FALSE(p.WaitForFlashNOTBusy());
    firmware->SetFlashStuckBusy(0, false);
    EXPECT_TRUE(p.WaitForFlashNOTBusy());
}

TEST_F(FlashProgramTest, EraseBlockAndCheck)
{
    TestProgrammer& p = Open(kSabrel88);
    Fill(0x1000000 + p.MacBase() - 4, 8, 0x00);  // straddles the MAC block start in bank 1
    Fill(0x1000000 + p.MacBase() + 0x10000, 4, 0x00);
    const uint64_t erases = firmware->FlashCounters(0).sectorErases;
    ASSERT_TRUE(p.EraseBlock(MAC_FLASHBLOCK));
    EXPECT_EQ(firmware->FlashCounters(0).sectorErases, erases + 1);
    EXPECT_EQ(Flash(0x1000000 + p.MacBase() - 4, 8), (std::vector<uint8_t>{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Flash(0x1000000 + p.MacBase() + 0x10000, 4), std::vector<uint8_t>(4, 0x00));
    EXPECT_TRUE(p.CheckFlashErasedWithBlockID(MAC_FLASHBLOCK));
    Fill(0x1000000 + p.MacBase() + 0x100, 1, 0x7F);
    EXPECT_FALSE(p.CheckFlashErasedWithBlockID(MAC_FLASHBLOCK));
}

TEST_F(FlashProgramTest, FullProgramChecksTheImage)
{
    TestProgrammer& p = Open(kSabrel88);
    fwtest::BitfileSpec s;
    s.design = "sabrel_88;COMPRESS=TRUE";
    s.programBytes = 1000;
    std::vector<uint8_t> own = fwtest::MakeBitfile(s);
    own.resize(1024 + 256, 0x42);  // a multiple of the page size
    ASSERT_TRUE(p.FullProgram(own));
    EXPECT_EQ(Flash(0, own.size()), own);
    EXPECT_EQ(Flash(uint32_t(own.size()), 256), std::vector<uint8_t>(256, 0xFF));
    EXPECT_EQ(firmware->FlashCounters(0).chipErases, 1u);

    // A read-back word that cannot be read fails the write and is said so.
    firmware->FailFlashReadAt(0, 0x40);
    std::ostringstream lines;
    std::streambuf* const cerrBuffer = std::cerr.rdbuf(lines.rdbuf());
    const bool written = p.FullProgram(own);
    std::cerr.rdbuf(cerrBuffer);
    firmware->FailFlashReadAt(0, -1);
    EXPECT_FALSE(written);
    EXPECT_NE(lines.str().find("Error 16 E("), std::string::npos) << lines.str();
    EXPECT_NE(lines.str().find("),R(read failed)"), std::string::npos) << lines.str();
    ASSERT_TRUE(p.FullProgram(own));
    EXPECT_EQ(firmware->FlashCounters(0).chipErases, 3u);

    s.design = "mivo5;COMPRESS=TRUE";
    EXPECT_FALSE(p.FullProgram(fwtest::MakeBitfile(s)));
    EXPECT_FALSE(p.FullProgram(std::vector<uint8_t>(300, 0xAB)));
    EXPECT_EQ(firmware->FlashCounters(0).chipErases, 3u);  // nothing erased for those
}

TEST_F(FlashProgramTest, ProgramCustomThroughTheRegisters)
{
    TestProgrammer& p = Open(kSabrel88);
    std::vector<uint8_t> raw(513);
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = uint8_t(i * 13);
    const std::string path = dir.Write("raw.bin", raw);
    std::ostringstream errors;
    const uint64_t pages = firmware->FlashCounters(0).pagePrograms;
    p.commands.clear();
    ASSERT_TRUE(p.ProgramCustom(path, 0x1020000, errors)) << errors.str();  // bank 1, sector 2
    EXPECT_EQ(firmware->FlashCounters(0).pagePrograms, pages + 2);  // two 512-byte blocks
    EXPECT_EQ(Flash(0x1020000, raw.size()), raw);
    EXPECT_EQ(Flash(0x1020000 + 513, 3), std::vector<uint8_t>(3, 0xFF));
    // After the erase, one write enable of its own before the block loop, then
    // each block's write enable and page program.
    const auto erase = std::find(p.commands.rbegin(), p.commands.rend(), uint32_t(FLASH_CMD_SECTOR_ERASE));
    ASSERT_NE(erase, p.commands.rend());
    const std::vector<uint32_t> afterErase(erase.base(), p.commands.end());
    const std::vector<uint32_t> blocks = {FLASH_CMD_WRITE_ENABLE, FLASH_CMD_WRITE_ENABLE, FLASH_CMD_PAGE_PROGRAM,
                                          FLASH_CMD_WRITE_ENABLE, FLASH_CMD_PAGE_PROGRAM};
    ASSERT_GE(afterErase.size(), blocks.size());
    EXPECT_EQ(std::vector<uint32_t>(afterErase.begin(), afterErase.begin() + blocks.size()), blocks);

    // A read-back word that cannot be read is said so, not shown as 00000000.
    firmware->FailFlashReadAt(0, 0x1020004);
    errors.str("");
    EXPECT_FALSE(p.ProgramCustom(path, 0x1020000, errors));
    EXPECT_NE(errors.str().find("Verify failed at 0x01020004 E("), std::string::npos) << errors.str();
    EXPECT_NE(errors.str().find("),R(read failed)"), std::string::npos) << errors.str();
    firmware->FailFlashReadAt(0, -1);

    const uint64_t erases = firmware->FlashCounters(0).sectorErases;
    errors.str("");
    EXPECT_FALSE(p.ProgramCustom(path, 0x1020100, errors));
    EXPECT_EQ(errors.str(), "Write not on sector boundary -- unsupported");
    errors.str("");
    EXPECT_FALSE(p.ProgramCustom(path, 0xFFF0000 + 0x1000000 * 0, errors));  // bank 15
    EXPECT_FALSE(p.ProgramCustom(dir.Write("big.bin", std::vector<uint8_t>(0x20000, 1)), 0xFF0000, errors));
    EXPECT_EQ(firmware->FlashCounters(0).sectorErases, erases);
}

// ---------------------------------------------------------------- reading and dumps

class CancelAt : public CKDR7FlashProgress {
   public:
    explicit CancelAt(uint64_t percent) : mPercent(percent) {}
    bool UpdatePercentage(uint64_t percent) override
    {
        seen.push_back(percent);
        return percent < mPercent;
    }
    std::vector<uint64_t> seen;

   private:
    uint64_t mPercent;
};

TEST_F(FlashProgramTest, ReadFlashWithProgressAndCancel)
{
    TestProgrammer& p = Open(kSabrel88);
    std::ostringstream errors;
    ASSERT_TRUE(p.SetBitFile(WriteBitfile("sabrel_88;COMPRESS=TRUE", 313), errors, MAIN_FLASHBLOCK));
    ASSERT_EQ(p.Program(false), "");
    KDR7Buffer buffer;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(p.ReadFlash(buffer, MAIN_FLASHBLOCK, CKDR7FlashProgress::nullUpdater));
    const std::string readErr = testing::internal::GetCapturedStderr();
    const std::string readOut = testing::internal::GetCapturedStdout();
    ASSERT_EQ(buffer.GetByteCount(), (image.size() + 4) / 4 * 4);
    EXPECT_EQ(0, std::memcmp(buffer.GetHostPointer(), image.data(), image.size()));
    // Every message names the operation first.
    EXPECT_NE(readErr.find("## DEBUG:    ReadFlash: About to read 0x"), std::string::npos) << readErr;
    EXPECT_NE(readOut.find("## NOTE:  ReadFlash: Successfully read 0x"), std::string::npos) << readOut;

    std::vector<uint8_t> small(8);
    KDR7Buffer borrowed(small.data(), small.size());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(p.ReadFlash(borrowed, MAIN_FLASHBLOCK, CKDR7FlashProgress::nullUpdater));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "## ERROR:    ReadFlash: Unable to resize target buffer (not alloc'd by SDK)\n");

    CancelAt cancel(50);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(p.ReadFlash(buffer, MAIN_FLASHBLOCK, cancel));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("## ERROR:    ReadFlash: Cancelled at 50% addr=0x"),
              std::string::npos);
    EXPECT_GE(cancel.seen.back(), 50u);
    EXPECT_EQ(firmware->FlashBank(0), 0u);
}

TEST_F(FlashProgramTest, HeaderInstalledFirmwareAndInfoString)
{
    TestProgrammer& p = Open(kSabrel88);
    ASSERT_TRUE(p.ReadHeader(MAIN_FLASHBLOCK));
    EXPECT_EQ(p.HeaderParser().date, "2024/01/15");
    std::ostringstream messages;
    bool running = false;
    ASSERT_TRUE(p.IsInstalledFWRunning(running, messages));  // the running date is 2024/01/15 too
    EXPECT_TRUE(running);

    struct Case {
        const char* date;
        bool result, running;
        const char* warning;
    } cases[] = {
        {"2024/01/16", true, true, "Installed firmware date is 1 day past running firmware date"},
        {"2024/01/17", true, false, ""},
        {"2024/01/14", true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        fwtest::BitfileSpec s;
        s.date = c.date;
        const std::vector<uint8_t> header = fwtest::MakeBitfile(s);
        ASSERT_TRUE(firmware->WriteFlash(0, 0, header.data(), 512));
        messages.str("");
        EXPECT_EQ(p.IsInstalledFWRunning(running, messages), c.result);
        EXPECT_EQ(running, c.running);
        EXPECT_NE(messages.str().find(c.warning), std::string::npos);
    }
    firmware->EraseFlash(0);
    messages.str("");
    EXPECT_FALSE(p.IsInstalledFWRunning(running, messages));
    EXPECT_EQ(messages.str(), "## WARNING:  Failed to ReadHeader or ParseHeader\n");

    // Package information in flash (IP card, 64 MiB chip): erased bytes cut off.
    TestProgrammer& ip = Open(kMivoIP, 0x010220);
    const std::string text = "PACKAGE_NUMBER 5 DATE 2022/02/02";
    ASSERT_TRUE(firmware->WriteFlash(0, 0x1000000 + ip.McsInfoBase(),
                                     reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    ASSERT_TRUE(ip.ReadInfoString());
    EXPECT_EQ(ip.InfoString(), text);
    TestProgrammer& other = Open(kMivoIP);  // another chip: no information block
    EXPECT_FALSE(other.ReadInfoString());
}

TEST_F(FlashProgramTest, DumpsReportEveryWord)
{
    TestProgrammer& p = Open(kSabrel88);
    const uint8_t bytes[8] = {0x00, 0x09, 0x0F, 0xF0, 0x12, 0x34, 0x56, 0x78};
    ASSERT_TRUE(firmware->WriteFlash(0, 0, bytes, 8));
    p.SetFlashSizeForTest(40);
    ASSERT_TRUE(p.CreateSRecord(false));
    ASSERT_EQ(p.lines.size(), 4u);
    EXPECT_EQ(p.lines[0], "S0030000FC");
    EXPECT_EQ(p.lines[1].substr(0, 28), "S3250000000000090ff012345678");
    EXPECT_EQ(p.lines[2].substr(0, 12), "S30d00000020");
    EXPECT_EQ(p.lines[3], "S705FFF001000A");
    p.lines.clear();
    ASSERT_TRUE(p.CreateSRecord(true));
    EXPECT_EQ(p.lines[1].substr(0, 28), "S32500000000f00f090078563412");

    // A word that cannot be read ends the dump with false.
    firmware->FailFlashReadAt(0, 0x20);
    p.lines.clear();
    EXPECT_FALSE(p.CreateSRecord(false));
    firmware->FailFlashReadAt(0, -1);

    // A dump file is created exclusively.
    p.capture = false;
    const std::string existing = dir.Write("dump.srec", std::string("keep"));
    EXPECT_FALSE(p.SetDumpFile(existing));
    ASSERT_TRUE(p.SetDumpFile(dir.path + "/new.srec"));
    ASSERT_TRUE(p.CreateSRecord(false));
    std::ifstream in(dir.path + "/new.srec");
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "S0030000FC");
    std::ifstream kept(existing);
    std::string keep;
    std::getline(kept, keep);
    EXPECT_EQ(keep, "keep");
}

// ---------------------------------------------------------------- MAC addresses

TEST_F(FlashProgramTest, MacAddressesThroughTheRegisters)
{
    TestProgrammer& p = Open(kMivoIP);
    MacAddr first, second;
    const uint8_t a[6] = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
    std::memcpy(first.mac, a, 6);
    second = first;
    second.mac[5] = 0x60;
    EXPECT_EQ(first.AsString(), "0x0A:0x1B:0x2C:0x3D:0x4E:0x5F");
    ASSERT_TRUE(p.ProgramMACAddresses(&first, &second));
    const std::vector<uint8_t> record = Flash(0x1000000 + p.MacBase(), 16);
    // Words 0x0A1B2C3D and 0x4E5F0000, least significant byte first.
    EXPECT_EQ(record, (std::vector<uint8_t>{0x3D, 0x2C, 0x1B, 0x0A, 0, 0, 0x5F, 0x4E, 0x3D, 0x2C, 0x1B, 0x0A, 0, 0,
                                            0x60, 0x4E}));
    Fill(0x1000000 + p.MacBase() + 4, 2, 0x77);  // unused bytes are ignored
    MacAddr r1, r2;
    ASSERT_TRUE(p.ReadMACAddresses(r1, r2));
    EXPECT_EQ(r1, first);
    EXPECT_EQ(r2, second);
    EXPECT_FALSE(p.ProgramMACAddresses(&first, nullptr));

    TestProgrammer& plain = Open(kSabrel88);
    MacAddr untouched = first;
    EXPECT_FALSE(plain.ReadMACAddresses(untouched, r2));
    EXPECT_EQ(untouched, first);
}

TEST_F(FlashProgramTest, MacAddressesFromSerialNumbers)
{
    TestProgrammer& p = Open(kMivoIP);
    struct Case {
        const char* serial;
        bool ok;
        uint8_t b3, b4, b5;
    } cases[] = {
        {"DEMO128", true, 0xFE, 0xFF, 254}, {"DEMO1", true, 0xFE, 0xFF, 0}, {"DEMO129", false, 0, 0, 0},
        {"DEMO0", false, 0, 0, 0},          {"ZKA-1000", true, 0x10, 0x17, 0xD0}, {"ENG-x12", true, 0x20, 0x01, 24},
        {"ZKBB0", true, 0x30, 0x40, 0x00},  {"ZKBX5", false, 0, 0, 0},       {"XYZ123", false, 0, 0, 0},
        {"DEMOx", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        MacAddr first, second;
        ASSERT_EQ(p.MakeMACsFromSerial(c.serial, &first, &second), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(first.mac[0], 0x02);
        EXPECT_EQ(first.mac[3], c.b3);
        EXPECT_EQ(first.mac[4], c.b4);
        EXPECT_EQ(first.mac[5], c.b5);
        EXPECT_EQ(second.mac[5], uint8_t(c.b5 + 1));
        EXPECT_EQ(first.mac[5] % 2, 0);
    }
    MacAddr m;
    EXPECT_FALSE(p.MakeMACsFromSerial("DEMO5", &m, nullptr));

    // A number outside its family's range is named on standard error with
    // the family's valid serial numbers; an unknown prefix is named too.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(p.MakeMACsFromSerial("DEMO129", &m, &m));
    EXPECT_FALSE(p.MakeMACsFromSerial("XYZ123", &m, &m));
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find("DEMO1 to DEMO128"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("Unrecognized or unspecified serial number 'XYZ123'\n"), std::string::npos) << warnings;
}

// ---------------------------------------------------------------- AXI SPI flash

TEST_F(FlashProgramTest, AxiSpiFlashSectionsReadWriteErase)
{
    TestProgrammer& p = Open(kQoIP);
    ASSERT_NE(p.SpiFlash(), nullptr);
    CKDR7AxiSpiFlash& spi = static_cast<CKDR7AxiSpiFlash&>(*p.SpiFlash());
    spi.SetBusyTimeoutMs(200);
    EXPECT_TRUE(spi.KDR7DeviceOk());
    EXPECT_EQ(spi.FlashSize(), 0x2000000u);   // density 0x19
    EXPECT_EQ(spi.SectorSize(), 0x10000u);    // with 4 KiB parameter sectors
    EXPECT_EQ(spi.Offset(SPI_FLASH_SECTION_MAC), 0x1F80000u);
    EXPECT_EQ(spi.Size(SPI_FLASH_SECTION_MAC), 0x40000u);
    EXPECT_EQ(spi.Offset(SpiFlashSection(7)), 0xFFFFFFFFu);
    EXPECT_EQ(spi.Size(SpiFlashSection(7)), 0u);
    EXPECT_EQ(spi.Size(SPI_FLASH_SECTION_TOTAL), 0x2000000u);

    // Read of 300 bytes: two page reads.
    std::vector<uint8_t> pattern(300);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = uint8_t(i);
    ASSERT_TRUE(firmware->WriteSocFlash(0, 0x100000, pattern.data(), pattern.size()));
    std::vector<uint8_t> read = {0xEE};
    ASSERT_TRUE(spi.Read(0x100000, read, 300));
    ASSERT_EQ(read.size(), 301u);
    EXPECT_EQ(std::vector<uint8_t>(read.begin() + 1, read.end()), pattern);

    // Erase arithmetic: parameter sector 31 with 0x21, then sector 32 at 0x20000.
    FillSoc(0x1E000, 0x13000, 0x00);
    const uint64_t erases = firmware->FlashCounters(0).sectorErases;
    ASSERT_TRUE(spi.Erase(0x1F000, 0x2000));
    EXPECT_EQ(firmware->FlashCounters(0).sectorErases, erases + 2);
    EXPECT_EQ(SocFlash(0x1EFFF, 1), std::vector<uint8_t>(1, 0x00));
    EXPECT_EQ(SocFlash(0x1F000, 0x11000), std::vector<uint8_t>(0x11000, 0xFF));
    EXPECT_EQ(SocFlash(0x30000, 1), std::vector<uint8_t>(1, 0x00));

    // Write and verify across a page boundary.
    std::vector<uint8_t> data(600);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(255 - i);
    ASSERT_TRUE(spi.Write(0x20080, data, 600));
    EXPECT_EQ(SocFlash(0x20080, 600), data);
    EXPECT_TRUE(spi.Verify(0x20080, data));
    data[10] ^= 0xFF;
    EXPECT_FALSE(spi.Verify(0x20080, data));

    // A busy flash: the status poll runs out and the write reports it.
    firmware->SetFlashStuckBusy(0, true);
    EXPECT_FALSE(spi.Write(0x40000, data, 16));
    EXPECT_FALSE(spi.Erase(0x40000, 16));
    firmware->SetFlashStuckBusy(0, false);

    std::vector<uint8_t> none;
    EXPECT_FALSE(spi.SpiTransfer({}, {}, none, 0));
}

TEST_F(FlashProgramTest, AxiEraseOnLargeSectors)
{
    ASSERT_TRUE(firmware->SetSocFlashChip(0, 0x202018));  // 16 MiB, 256 KiB sectors
    TestProgrammer& p = Open(kQoIP);
    ASSERT_NE(p.SpiFlash(), nullptr);
    CKDR7AxiSpiFlash& spi = static_cast<CKDR7AxiSpiFlash&>(*p.SpiFlash());
    EXPECT_EQ(spi.FlashSize(), 0x1000000u);
    EXPECT_EQ(spi.SectorSize(), 0x40000u);
    struct Case {
        uint32_t address, length;
        uint64_t sectors;
    } cases[] = {{0, 0x40000, 1}, {0x3F000, 0x2000, 2}, {0xF80000, 16, 1}};
    for (const Case& c : cases) {
        const uint64_t before = firmware->FlashCounters(0).sectorErases;
        ASSERT_TRUE(spi.Erase(c.address, c.length));
        EXPECT_EQ(firmware->FlashCounters(0).sectorErases - before, c.sectors) << c.address;
    }
}

TEST_F(FlashProgramTest, AxiMacAddressesPackageInfoAndCustomFile)
{
    TestProgrammer& p = Open(kQoIP);
    MacAddr first, second;
    ASSERT_TRUE(p.MakeMACsFromSerial("DEMO7", &first, &second));
    ASSERT_TRUE(p.ProgramMACAddresses(&first, &second));
    MacAddr r1, r2;
    ASSERT_TRUE(p.ReadMACAddresses(r1, r2));
    EXPECT_EQ(r1, first);
    EXPECT_EQ(r2, second);
    EXPECT_EQ(SocFlash(0x1F80000, 4), (std::vector<uint8_t>{first.mac[3], first.mac[2], first.mac[1], first.mac[0]}));
    EXPECT_TRUE(p.CheckAndFixMACs());  // byte 1 is the maker's: nothing to fix

    const std::string text = "a 2021/06/07 08:09:10 b 77 c d 9";
    std::vector<uint8_t> info(text.begin(), text.end());
    info.push_back(0);
    ASSERT_TRUE(firmware->WriteSocFlash(0, 0x1F40000, info.data(), info.size()));
    ASSERT_TRUE(p.ReadInfoString());
    EXPECT_EQ(p.InfoString().substr(0, text.size()), text);
    CKDR7Card card(0, "");
    PACKAGE_INFO_STRUCT package;
    ASSERT_TRUE(card.GetPackageInformation(package));
    EXPECT_EQ(package.buildNumber, "77");
    EXPECT_EQ(package.packageNumber, "9");

    std::vector<uint8_t> raw(1000, 0x3C);
    std::ostringstream errors;
    ASSERT_TRUE(p.ProgramCustom(dir.Write("raw.bin", raw), 0x1FC0000, errors)) << errors.str();
    EXPECT_EQ(SocFlash(0x1FC0000, raw.size()), raw);
    EXPECT_FALSE(p.ProgramCustom(dir.Write("raw.bin", raw), 0x1FFFF00, errors));  // past the end
}

// ---------------------------------------------------------------- MCS packages

class McsProgramTest : public FlashProgramTest {
   protected:
    // A package for the version 4 IP card on a 64 MiB chip: the bitfile,
    // package information at 0x0100, a SOC partition at 0x0200, one that
    // starts in the last block of bank 2 and runs into bank 3, and one at 0x0300.
    std::string WritePackage(const std::string& design)
    {
        fwtest::BitfileSpec s;
        s.design = design;
        s.programBytes = 2000;
        bitfile = fwtest::MakeBitfile(s);
        info = {'P', 'K', 'G', ' ', '1'};
        soc = std::vector<uint8_t>(1024, 0x11);
        wrap = std::vector<uint8_t>(700, 0x22);
        for (size_t i = 0; i < wrap.size(); ++i)
            wrap[i] = uint8_t(i);
        soc2 = std::vector<uint8_t>(100, 0x33);
        std::vector<std::string> lines = {"PACKAGE_NUMBER 4 DATE 2023/03/03"};
        fwtest::AppendPartition(lines, 0x00000000, bitfile);
        fwtest::AppendPartition(lines, 0x01000000, info);
        fwtest::AppendPartition(lines, 0x02000000, soc);
        fwtest::AppendPartition(lines, 0x02FFFE00, wrap);
        fwtest::AppendPartition(lines, 0x03000400, soc2);
        fwtest::AppendRecord(lines, 0x01, 0, nullptr, 0);
        return dir.Write("package.mcs", fwtest::JoinLines(lines));
    }
    std::vector<uint8_t> bitfile, info, soc, wrap, soc2;
};

TEST_F(McsProgramTest, RoutesEveryPartitionToItsBlock)
{
    TestProgrammer& p = Open(kMivoIP, 0x010220);
    ASSERT_TRUE(p.SetMCSFile(WritePackage("mivoip_s2110;COMPRESS=TRUE")));
    ASSERT_TRUE(p.ProgramFromMCS(true));
    EXPECT_EQ(Flash(0, bitfile.size()), bitfile);
    EXPECT_EQ(Flash(0x1000000 + p.McsInfoBase(), info.size()), info);
    EXPECT_EQ(Flash(0x2000000, soc.size()), soc);
    // The last block of bank 2, then the start of the second SOC block in bank 3.
    EXPECT_EQ(Flash(0x2FFFE00, 512), std::vector<uint8_t>(wrap.begin(), wrap.begin() + 512));
    EXPECT_EQ(Flash(0x3000000, wrap.size() - 512), std::vector<uint8_t>(wrap.begin() + 512, wrap.end()));
    EXPECT_EQ(Flash(0x3000400, soc2.size()), soc2);
    EXPECT_EQ(firmware->FlashStatusRegister(0), 0x9Cu);
    EXPECT_EQ(firmware->FlashBank(0), 0u);

    // ProgramSOC alone writes the SOC partitions again.
    ASSERT_TRUE(p.ProgramSOC(true));
    EXPECT_EQ(Flash(0x2000000, soc.size()), soc);
    EXPECT_EQ(Flash(0x3000000, wrap.size() - 512), std::vector<uint8_t>(wrap.begin() + 512, wrap.end()));
}

TEST_F(McsProgramTest, RefusesAnotherModelsPackageBeforeErasing)
{
    TestProgrammer& p = Open(kMivoIP, 0x010220);
    ASSERT_TRUE(p.SetMCSFile(WritePackage("sabrel_88;COMPRESS=TRUE")));
    const std::vector<uint8_t> before = Flash(0, 256);
    EXPECT_FALSE(p.ProgramFromMCS(true));
    EXPECT_FALSE(p.ProgramSOC(true));
    EXPECT_EQ(firmware->FlashCounters(0).sectorErases, 0u);
    EXPECT_EQ(Flash(0, 256), before);
}

TEST_F(McsProgramTest, ClosedCardAndEmptyPackageTexts)
{
    // The package reader is always ready, so a closed card is what each of
    // the four paths reports first; an open card with no package loaded is
    // refused before anything is erased.
    struct Case {
        const char* name;
        KDR7DeviceID model;
        bool package, open, soc;
        const char* text;
    } cases[] = {
        {"registers, closed, ProgramSOC", kMivoIP, true, false, true, "Device not open\n"},
        {"registers, closed, ProgramFromMCS", kMivoIP, true, false, false, "Device not open\n"},
        {"SPI, closed, ProgramSOC", kQoIP, false, false, true, "Device not open\n"},
        {"SPI, closed, ProgramFromMCS", kQoIP, false, false, false, "Device not open\n"},
        {"registers, no package, ProgramSOC", kMivoIP, false, true, true, "MCS package holds no bitfile\n"},
        {"SPI, no package, ProgramFromMCS", kQoIP, false, true, false, "MCS package holds no bitfile\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgrammer& p = Open(c.model, c.model == kMivoIP ? 0x010220 : 0x010219);
        if (c.package) {
            ASSERT_TRUE(p.SetMCSFile(WritePackage("mivoip_s2110;COMPRESS=TRUE")));
        }
        if (!c.open)
            p.Close();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(c.soc ? p.ProgramSOC(true) : p.ProgramFromMCS(true));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.text);
        EXPECT_EQ(firmware->FlashCounters(0).sectorErases, 0u);
    }
}

TEST_F(McsProgramTest, VerificationCatchesABadWord)
{
    TestProgrammer& p = Open(kMivoIP, 0x010220);
    ASSERT_TRUE(p.SetMCSFile(WritePackage("mivoip_s2110;COMPRESS=TRUE")));
    firmware->FailFlashProgramAt(0, 0x2000000 + 400);
    EXPECT_FALSE(p.ProgramFromMCS(true));
    EXPECT_EQ(p.LastVerifyFailure(), 400u);  // within bank 2
}

}  // namespace

namespace {

TEST_F(FlashProgramTest, ProcessorSystemResetOfIPModels)
{
    struct Case {
        KDR7DeviceID model;
        bool ok;
        uint32_t value;
    } cases[] = {{kQoIP, true, 2}, {KDR7DeviceID(0x10646700), true, 1}, {KDR7DeviceID(0x10646701), false, 0},
                 {kSabrel88, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(uint32_t(c.model));
        TestProgrammer& p = Open(c.model);
        sim->PokeRegister(0, 0x40000, 0);
        sim->PokeRegister(0, 0x40002, 0);
        EXPECT_EQ(p.SetMBReset(), c.ok);
        uint32_t v0 = 0, v2 = 0;
        sim->PeekRegister(0, 0x40000, v0);
        sim->PeekRegister(0, 0x40002, v2);
        EXPECT_EQ(v0, c.value);
        EXPECT_EQ(v2, c.ok ? 1u : 0u);
    }
    // The card's main-flash programming resets the processor system even
    // when the bitfile cannot be used.
    Open(kQoIP);
    sim->PokeRegister(0, 0x40000, 0);
    CKDR7Card card(0, "");
    EXPECT_FALSE(card.ProgramMainFlash(dir.path + "/none.bit", true, true));
    uint32_t v0 = 0;
    sim->PeekRegister(0, 0x40000, v0);
    EXPECT_EQ(v0, 2u);
}

TEST_F(FlashProgramTest, HexListingAndBankRecord)
{
    Open(kSabrel88);
    const uint8_t bytes[20] = {0x10, 0x11, 0x12, 0x13, 0x20, 0x21, 0x22, 0x23, 0x30, 0x31,
                               0x32, 0x33, 0x40, 0x41, 0x42, 0x43, 0x50, 0x51, 0x52, 0x53};
    ASSERT_TRUE(firmware->WriteFlash(0, 0x1000010, bytes, sizeof bytes));
    TestProgrammer loud(0);  // not quiet: the listing goes to standard output
    testing::internal::CaptureStdout();
    ASSERT_TRUE(loud.DisplayData(0x1000010, 5));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("01000010: 10111213  20212223  30313233  40414243  \n"), std::string::npos);
    EXPECT_NE(out.find("01000020: 50515253  \n"), std::string::npos);
    EXPECT_EQ(firmware->FlashBank(0), 1u);  // the listing leaves its bank selected

    // A bank past the fourth is selected as itself (the flash's bank register is wider than two bits).
    TestProgrammer& banks = Open(kSabrel88);
    banks.SetBankSizeForTest(64);
    banks.flashAddresses.clear();
    ASSERT_TRUE(banks.DisplayData(5 * 64 + 0x10, 1));
    ASSERT_FALSE(banks.flashAddresses.empty());
    EXPECT_EQ(banks.flashAddresses.front(), 5u);
    EXPECT_EQ(banks.flashAddresses.back(), 0x10u);  // the word's address inside the bank

    TestProgrammer& p = Open(kSabrel88);
    p.SetBankSizeForTest(64);
    p.SetFlashSizeForTest(64);
    ASSERT_TRUE(p.CreateBankRecord(BANK_1));
    ASSERT_EQ(p.lines.size(), 4u);
    EXPECT_EQ(p.lines[1].substr(0, 12), "S32500000000");
    EXPECT_EQ(p.lines[2].substr(0, 12), "S32500000020");
    EXPECT_EQ(firmware->FlashBank(0), 0u);
}

}  // namespace

namespace {

TEST_F(McsProgramTest, QoIPPackageGoesThroughTheSpiAccessor)
{
    TestProgrammer& p = Open(kQoIP);
    fwtest::BitfileSpec s;
    s.design = "qoip_s2022;COMPRESS=TRUE";
    s.programBytes = 1500;
    bitfile = fwtest::MakeBitfile(s);
    const std::vector<uint8_t> uboot(700, 0x5B), kernel(300, 0x6C), text = {'Q', ' ', '1'};
    std::vector<std::string> lines = {"PACKAGE_NUMBER 9 DATE 2024/04/04"};
    fwtest::AppendPartition(lines, 0x00000000, bitfile);
    fwtest::AppendPartition(lines, 0x04000000, uboot);
    fwtest::AppendPartition(lines, 0x04100000, kernel);
    fwtest::AppendPartition(lines, 0x05F40000, text);
    fwtest::AppendRecord(lines, 0x01, 0, nullptr, 0);
    ASSERT_TRUE(p.SetMCSFile(dir.Write("qoip.mcs", fwtest::JoinLines(lines))));
    ASSERT_TRUE(p.ProgramFromMCS(true));
    EXPECT_EQ(Flash(0, bitfile.size()), bitfile);  // the bitfile through the flash registers
    // The processor system's sections: boot loader at 0, kernel at 1 MiB,
    // package information at 0x1F40000.
    EXPECT_EQ(SocFlash(0, uboot.size()), uboot);
    EXPECT_EQ(SocFlash(0x100000, kernel.size()), kernel);
    EXPECT_EQ(SocFlash(0x1F40000, text.size()), text);

    // A package without a kernel partition is refused before any erase.
    lines = {"PACKAGE_NUMBER 9 DATE 2024/04/04"};
    fwtest::AppendPartition(lines, 0x00000000, bitfile);
    fwtest::AppendPartition(lines, 0x04000000, uboot);
    fwtest::AppendRecord(lines, 0x01, 0, nullptr, 0);
    ASSERT_TRUE(p.SetMCSFile(dir.Write("nokernel.mcs", fwtest::JoinLines(lines))));
    const uint64_t erases = firmware->FlashCounters(0).sectorErases;
    EXPECT_FALSE(p.ProgramSOC(true));
    EXPECT_EQ(firmware->FlashCounters(0).sectorErases, erases);
}

}  // namespace

namespace {

TEST_F(FlashProgramTest, SetBoardOpensAndWritesTheControlBits)
{
    sim->SetBoardID(0, kSabrel88);
    TestProgrammer p;
    EXPECT_FALSE(p.IsOpen());
    ASSERT_TRUE(p.SetBoard(0, 2));
    EXPECT_EQ(p.FlashSize(), 0x2000000u);
    uint32_t control = 0;
    sim->PeekRegister(0, 0, control);
    EXPECT_EQ((control >> 16) & 3, 2u);
    TestProgrammer none;
    EXPECT_FALSE(none.SetBoard(31, 1));  // no such card
}

TEST_F(FlashProgramTest, UnfixableMacsLeaveTheFlashAlone)
{
    TestProgrammer& p = Open(kQoIP);  // blank MAC section; serial "SIM00000" names no family
    const uint64_t erases = firmware->FlashCounters(0).sectorErases;
    EXPECT_FALSE(p.CheckAndFixMACs());
    EXPECT_EQ(firmware->FlashCounters(0).sectorErases, erases);
    EXPECT_EQ(SocFlash(0x1F80000, 16), std::vector<uint8_t>(16, 0xFF));
}

}  // namespace
