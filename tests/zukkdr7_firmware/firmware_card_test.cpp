// The firmware side of a card on the simulated cards: the installed firmware
// read back from flash, package information, dynamic loading and programming
// the main flash block.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "firmwarefiles.h"
#include "kdr7bitfile.h"
#include "kdr7card.h"
#include "kdr7devicefeatures.h"
#include "kdr7flashprogram.h"
#include "simfirmwarefixture.h"
#include "system/zukdebugcapture.h"

namespace {

const KDR7DeviceID kSabrel88 = KDR7DeviceID(0x10538200);

class FirmwareCardTest : public SimFirmwareTest {
   protected:
    void ReleaseCards() override { card.reset(); }
    void OpenAs(KDR7DeviceID model)
    {
        card.reset();
        sim->SetBoardID(0, model);
        card.reset(new CKDR7Card(0, ""));
        ASSERT_TRUE(card->IsOpen());
    }
    static KDR7DeviceID FindModel(const std::function<bool(KDR7DeviceID)>& want)
    {
        for (unsigned row = 1; row <= kKDR7NumDeviceModels; ++row) {
            const KDR7DeviceID id = KDR7DeviceModelAtRow(row);
            if (id != DEVICE_ID_NOTFOUND && want(id))
                return id;
        }
        return DEVICE_ID_NOTFOUND;
    }

    std::unique_ptr<CKDR7Card> card;
};

// ---------------------------------------------------------------- installed firmware

TEST_F(FirmwareCardTest, InstalledFirmwareReadBackFromFlash)
{
    OpenAs(kSabrel88);
    uint32_t bytes = 0;
    std::string date, time;
    ASSERT_TRUE(card->GetInstalledBitfileInfo(bytes, date, time));
    EXPECT_EQ(date, "2024/01/15");
    EXPECT_EQ(time, "12:30:00");
    EXPECT_EQ(bytes, 0x00800000u);
    EXPECT_EQ(card->GetFPGAVersionString(0), "2024/01/15 at 12:30:00");
    EXPECT_EQ(card->GetFPGAVersionString(1), "Unavailable");

    BITFILE_INFO_STRUCT info;
    ASSERT_TRUE(card->DriverGetBitFileInformation(info, KDR7_MainBitFile));
    EXPECT_STREQ(info.designNameStr, "sabrel_88.bit");
    EXPECT_EQ(info.bitFileType, 41u);
    EXPECT_EQ(info.structVersion, 1108u);
    EXPECT_STREQ(info.partNameStr, "xc7k160tffg676");

    // Another header written into the flash reads back field by field.
    fwtest::BitfileSpec s;
    s.design = "top;UserID=0x01050100;";
    s.programBytes = 4096;
    const std::vector<uint8_t> header = fwtest::MakeBitfile(s);
    ASSERT_TRUE(firmware->WriteFlash(0, 0, header.data(), 256));
    ASSERT_TRUE(card->GetInstalledBitfileInfo(bytes, date, time));
    EXPECT_EQ(date, "2019/09/24");
    EXPECT_EQ(time, "13:28:51");
    EXPECT_EQ(bytes, 4096u);
    ASSERT_TRUE(card->DriverGetBitFileInformation(info, KDR7_MainBitFile));
    EXPECT_STREQ(info.designNameStr, "top.bit");

    // A design name of 100 characters or more is cut to 99.
    s.design = std::string(120, 'n');
    const std::vector<uint8_t> longName = fwtest::MakeBitfile(s);
    ASSERT_TRUE(firmware->WriteFlash(0, 0, longName.data(), 256));
    ASSERT_TRUE(card->DriverGetBitFileInformation(info, KDR7_MainBitFile));
    EXPECT_EQ(std::string(info.designNameStr), std::string(99, 'n'));
}

TEST_F(FirmwareCardTest, UnreadableHeaderIsReportedNotEmpty)
{
    OpenAs(kSabrel88);
    uint32_t bytes = 7;
    std::string date = "x", time = "y";
    firmware->EraseFlash(0);  // blank flash: no header
    EXPECT_FALSE(card->GetInstalledBitfileInfo(bytes, date, time));
    EXPECT_EQ(date, "");
    EXPECT_EQ(time, "");
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(card->GetFPGAVersionString(0), "Unavailable");

    sim->ResetAll();
    OpenAs(kSabrel88);
    firmware->SetFlashStuckBusy(0, true);  // every word read times out
    EXPECT_FALSE(card->GetInstalledBitfileInfo(bytes, date, time));
    firmware->SetFlashStuckBusy(0, false);
    firmware->FailFlashReadAt(0, 0x40);
    EXPECT_FALSE(card->GetInstalledBitfileInfo(bytes, date, time));
    firmware->FailFlashReadAt(0, -1);
    EXPECT_TRUE(card->GetInstalledBitfileInfo(bytes, date, time));

    card->Close();
    EXPECT_FALSE(card->GetInstalledBitfileInfo(bytes, date, time));
    EXPECT_EQ(bytes, 0u);
}

TEST_F(FirmwareCardTest, SpiVersion4WaitsForTheProcessorSystem)
{
    const KDR7DeviceID v4 = FindModel([](KDR7DeviceID id) { return KDR7DeviceGetSPIFlashVersion(id) == 4; });
    ASSERT_NE(v4, DEVICE_ID_NOTFOUND);
    OpenAs(v4);
    MakeIPReady();
    uint32_t bytes = 0;
    std::string date, time;
    const KDR7SimFlashCounters before = firmware->FlashCounters(0);
    EXPECT_FALSE(card->GetInstalledBitfileInfo(bytes, date, time));  // register 0x40002 reads 0
    EXPECT_EQ(firmware->FlashCounters(0).bankWrites, before.bankWrites);
    sim->PokeRegister(0, 0x40002, 1);
    EXPECT_TRUE(card->GetInstalledBitfileInfo(bytes, date, time));
    EXPECT_EQ(date, "2024/01/15");
}

TEST_F(FirmwareCardTest, PackageInformationOfAnIPCard)
{
    OpenAs(KDR7DeviceID(0x10646700));
    MakeIPReady();
    PACKAGE_INFO_STRUCT info;
    info.buildNumber = "unchanged";
    auto write = [&](const std::string& text) {
        std::vector<uint8_t> bytes(256, 0xFF);
        std::memcpy(bytes.data(), text.data(), text.size());
        if (text.size() < 256)
            bytes[text.size()] = 0;
        ASSERT_TRUE(firmware->WriteFlash(0, 0x1F40000, bytes.data(), bytes.size()));  // bank 1, 0xF40000
    };
    write("a 2020/05/11 16:03:11\n b 42 c d 7");
    ASSERT_TRUE(card->GetPackageInformation(info));
    EXPECT_EQ(info.buildNumber, "42");
    EXPECT_EQ(info.packageNumber, "7");
    EXPECT_EQ(info.date, "2020/05/11");
    EXPECT_EQ(info.time, "16:03:11");

    write("a 2020/05/11 16:03:11 b 43 c d");  // seven tokens
    PACKAGE_INFO_STRUCT kept = info;
    EXPECT_FALSE(card->GetPackageInformation(info));
    EXPECT_EQ(info.buildNumber, kept.buildNumber);

    write(std::string(8, 'x') + " " + std::string(247, 'y'));  // 256 bytes, no zero byte: 2 tokens
    EXPECT_FALSE(card->GetPackageInformation(info));

    OpenAs(kSabrel88);  // not an IP card
    EXPECT_FALSE(card->GetPackageInformation(info));
}

// ---------------------------------------------------------------- dynamic loading

// Bitfiles of design 1 version 2 (Mivo 5 family), written once for the
// process: the catalogue they join is process-wide.
class DynamicLoadingTest : public FirmwareCardTest {
   protected:
    static void SetUpTestSuite()
    {
        files.reset(new fwtest::TempDir);
        auto write = [](const std::string& name, uint32_t user, const std::string& kind) {
            fwtest::BitfileSpec s;
            s.design = fwtest::DynamicDesign("mivo5", user, kind);
            if (kind == "PARTIAL")
                s.userAccess = user;
            return files->Write(name, fwtest::MakeBitfile(s));
        };
        // One clear bitstream per reconfigurable module it empties.
        write("clear.bit", 0x01020001, "CLEAR");
        write("clear_mk.bit", 0x01020102, "CLEAR");
        write("clear_8k.bit", 0x01020201, "CLEAR");
        write("mivo5.bit", 0x01020001, "PARTIAL");
        write("mk_v1.bit", 0x01020101, "PARTIAL");
        write("mk_v2.bit", 0x01020102, "PARTIAL");
        write("8k.bit", 0x01020201, "PARTIAL");
        write("other_version.bit", 0x01030301, "PARTIAL");  // design version 3: not for this card
        write("sb44.bit", 0x02020001, "PARTIAL");           // another design
    }
    static void TearDownTestSuite() { files.reset(); }
    static std::unique_ptr<fwtest::TempDir> files;
    static bool added;

    void OpenDynamic()
    {
        OpenAs(KDR7DeviceID(0x10798400));
        firmware->SetDynamicDesign(0, 1, 2);
        if (!added) {
            ASSERT_TRUE(card->AddDynamicDirectory(files->path));
            added = true;
        }
    }
    uint32_t Board()
    {
        uint32_t v = 0;
        sim->PeekRegister(0, 50, v);
        return v;
    }
};
std::unique_ptr<fwtest::TempDir> DynamicLoadingTest::files;
bool DynamicLoadingTest::added = false;

TEST_F(DynamicLoadingTest, ChoosesThePartialImageAndTheDesignFollows)
{
    OpenDynamic();
    EXPECT_TRUE(card->IsDynamicDevice());
    EXPECT_FALSE(card->IsDynamicFirmwareLoaded());
    EXPECT_EQ(uint32_t(card->GetBaseDeviceID()), 0x10798400u);
    const std::vector<KDR7DeviceID> list = card->GetDynamicDeviceList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(uint32_t(list[0]), 0x10798400u);
    EXPECT_EQ(uint32_t(list[1]), 0x10798401u);
    EXPECT_EQ(uint32_t(list[2]), 0x10798402u);

    ASSERT_TRUE(card->LoadDynamicDevice(KDR7DeviceID(0x10798401)));
    EXPECT_EQ(Board(), 0x10798401u);
    uint32_t user = 0;
    ASSERT_TRUE(card->GetRunningFirmwareUserID(user));
    EXPECT_EQ(user, 0x01020102u);  // the newest partial of that model
    EXPECT_TRUE(card->IsDynamicFirmwareLoaded());
    EXPECT_EQ(uint32_t(card->GetBaseDeviceID()), 0x10798400u);
    EXPECT_EQ(firmware->BitstreamWrites(0), 2u);

    // From the loaded design on: the running user ID names the clear bitfile.
    ASSERT_TRUE(card->LoadDynamicDevice(KDR7DeviceID(0x10798402)));
    EXPECT_EQ(Board(), 0x10798402u);
    uint32_t counts = 0;
    sim->PeekRegister(0, 10643, counts);
    EXPECT_EQ(counts, 0x00040004u);
}

TEST_F(DynamicLoadingTest, AnotherModelsImageIsRefused)
{
    OpenDynamic();
    ZUKDebugCapture capture;
    const std::string name = card->GetDisplayName();
    for (uint32_t model : {0x10832400u, 0x10798403u, 0xFFFFFFFFu, 0u}) {
        SCOPED_TRACE(model);
        EXPECT_FALSE(card->CanLoadDynamicDevice(KDR7DeviceID(model)));
        EXPECT_FALSE(card->LoadDynamicDevice(KDR7DeviceID(model)));
    }
    EXPECT_EQ(firmware->BitstreamWrites(0), 0u);
    EXPECT_EQ(Board(), 0x10798400u);
    // A model without a partial image of the running design (another design's
    // model, an unknown one) is refused before anything is written.
    EXPECT_TRUE(capture.Contains("LoadDynamicDevice: GetBitStream 'partial' failed for " + name));
}

TEST_F(DynamicLoadingTest, FailedPartialWriteSendsNothingMore)
{
    OpenDynamic();
    ASSERT_TRUE(card->LoadDynamicDevice(KDR7DeviceID(0x10798402)));
    const uint32_t writesBefore = firmware->BitstreamWrites(0);
    ZUKDebugCapture capture;
    firmware->FailPartialWrites(0, 1);
    EXPECT_FALSE(card->LoadDynamicDevice(KDR7DeviceID(0x10798401)));
    EXPECT_TRUE(capture.Contains("LoadDynamicDevice: BitstreamWrite failed writing 'partial' bitstream for " +
                                 card->GetDisplayName()));
    EXPECT_EQ(firmware->BitstreamWrites(0), writesBefore + 1);  // the clear taken, the partial refused, no retry
    uint32_t counts = 0;
    sim->PeekRegister(0, 10643, counts);
    EXPECT_EQ(counts >> 16, (counts & 0xFFFF) + 1);  // one write attempted that did not succeed
}

TEST_F(DynamicLoadingTest, StaticCardIsNotDynamic)
{
    OpenDynamic();
    firmware->SetDynamicDesign(0, 0, 0);
    ZUKDebugCapture capture;
    EXPECT_FALSE(card->IsDynamicDevice());
    EXPECT_EQ(card->GetBaseDeviceID(), DEVICE_ID_NOTFOUND);
    EXPECT_TRUE(card->GetDynamicDeviceIDs().empty());
    EXPECT_FALSE(card->LoadDynamicDevice(KDR7DeviceID(0x10798401)));
    EXPECT_TRUE(capture.Contains("LoadDynamicDevice: Bitstream version is zero for " + card->GetDisplayName()));
    card->Close();
    EXPECT_FALSE(card->LoadDynamicDevice(KDR7DeviceID(0x10798401)));
    EXPECT_TRUE(capture.Contains("LoadDynamicDevice: Device not open"));
}

// ---------------------------------------------------------------- main flash

class MainFlashTest : public FirmwareCardTest {
   protected:
    std::string WriteBitfile(const std::string& design, uint32_t programBytes = 3000)
    {
        fwtest::BitfileSpec s;
        s.design = design;
        s.programBytes = programBytes;
        s.date = "2025/02/03";
        image = fwtest::MakeBitfile(s);
        return dir.Write("main.bit", image);
    }
    fwtest::TempDir dir;
    std::vector<uint8_t> image;
};

TEST_F(MainFlashTest, ProgramsTheMainBlockAndReadsBack)
{
    OpenAs(kSabrel88);
    const std::string path = WriteBitfile("sabrel_88;COMPRESS=TRUE");
    ASSERT_TRUE(card->ProgramMainFlash(path, false, true));
    EXPECT_EQ(Flash(0, image.size()), image);
    EXPECT_EQ(Flash(uint32_t(image.size()), 8), std::vector<uint8_t>(8, 0xFF));
    EXPECT_EQ(firmware->FlashStatusRegister(0), 0x9Cu);  // protected again
    uint32_t bytes = 0;
    std::string date, time;
    ASSERT_TRUE(card->GetInstalledBitfileInfo(bytes, date, time));
    EXPECT_EQ(date, "2025/02/03");
    EXPECT_EQ(bytes, 3000u);
}

TEST_F(MainFlashTest, RefusesAnotherModelsImageWithoutErasing)
{
    OpenAs(kSabrel88);
    ZUKDebugCapture capture;
    const std::vector<uint8_t> before = Flash(0, 256);
    for (const char* design : {"mivo5;COMPRESS=TRUE", "sabrel_88;PARTIAL=TRUE"}) {
        SCOPED_TRACE(design);
        EXPECT_FALSE(card->ProgramMainFlash(WriteBitfile(design), false, true));
        EXPECT_EQ(firmware->FlashCounters(0).sectorErases, 0u);
        EXPECT_EQ(Flash(0, 256), before);
    }
    EXPECT_TRUE(capture.Contains("ProgramMainFlash: Bitfile '" + dir.path + "/main.bit' (design 'mivo5') is not for this device"));

    // A cut file (its header promises more than it holds) is refused too.
    std::string path = WriteBitfile("sabrel_88;COMPRESS=TRUE");
    image.resize(image.size() - 10);
    path = dir.Write("main.bit", image);
    EXPECT_FALSE(card->ProgramMainFlash(path, false, true));
    EXPECT_EQ(firmware->FlashCounters(0).sectorErases, 0u);

    EXPECT_FALSE(card->ProgramMainFlash(dir.path + "/none.bit", true, true));
    EXPECT_TRUE(capture.Contains("ProgramMainFlash: Cannot open bitfile '" + dir.path + "/none.bit'"));
}

TEST_F(MainFlashTest, FailedPageFailsVerificationAtItsAddress)
{
    OpenAs(kSabrel88);
    ZUKDebugCapture capture;
    firmware->FailFlashProgramAt(0, 0x404);
    EXPECT_FALSE(card->ProgramMainFlash(WriteBitfile("sabrel_88;COMPRESS=TRUE"), false, true));
    EXPECT_TRUE(capture.Contains("ProgramMainFlash: Program Didn't Verify"));
}

}  // namespace
