// The support log's register section of a simulated card, and the restore of
// registers from it: accepted logs bring the registers back, refused logs
// write nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "kdr7card.h"
#include "kdr7devicenames.h"
#include "kdr7messages.h"
#include "kdr7registerexpert.h"
#include "kdr7supportlogregisters.h"
#include "zukscratch.h"
#include "simcardfixture.h"
#include "system/zuksysteminfo.h"

namespace {

// Builds the text one register entry is expected to have, with decimal and hex taken from the same
// value, so 129 gives "129 : 0x00000081". Tests look it up in the live section and also cut it out
// of a log, so it must match the writer character for character, leading and trailing newline
// included.
std::string EntryText(uint32_t number, uint32_t value, KDR7DeviceID device)
{
    // "0x" and eight digits need 11 bytes with the terminator, so 16 is enough for any 32-bit
    // value.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", value);
    return "\nRegister Name: " + CKDR7RegisterExpert::GetDisplayName(number) + "\nRegister Number: " +
           std::to_string(number) + "\nRegister Value: " + std::to_string(value) + " : " + hex + "\n" +
           CKDR7RegisterExpert::GetDisplayValue(number, value, device) + "\n";
}

// The information section's device lines, formatted as the report does.
std::string InfoLines(KDR7DeviceID device)
{
    ZUKSystemInfoList pairs;
    char hex[16];
    // The "other model" case below formats the ID with this same pattern to find and replace it,
    // so the two must stay alike.
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(device));
    ZUKSystemInfo::append(pairs, "SDK/DRIVER INFO", "");
    ZUKSystemInfo::append(pairs, "Watcher Nub Protocol Version", "Built-in RPC support");
    ZUKSystemInfo::append(pairs, "DEVICE INFO", "");
    ZUKSystemInfo::append(pairs, "Device", "Simulated card");
    ZUKSystemInfo::append(pairs, "Device ID", std::string(hex) + " (" + KDR7DeviceIDString(device) + ")");
    return ZUKSystemInfo::ToString(pairs, 0, 3);
}

// Changes the first occurrence of the pattern and nothing after it. A missing pattern fails the
// test, so a case can't pass on a log that was never altered. The fatal assertion leaves just this
// helper; the caller runs on with its text unchanged.
void Replace(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

class SupportLogRegisters : public SimCardTest {
   protected:
    // A fatal assertion inside a called function returns from that function alone, so each step is
    // wrapped to stop here before card is dereferenced.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SimCardTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenAs());
        device = card->GetDeviceID();
        // In a folder of this run's own, never a fixed name another run uses.
        scratch = std::make_unique<zuk::test::ScratchDir>("regdecode_log");
        ASSERT_TRUE(scratch->valid());
        path = scratch->file("log.txt");
    }
    // sim is checked because a set-up that stopped early may have left it unset.
    void TearDown() override
    {
        SimCardTest::TearDown();
        scratch.reset();
        if (sim)
            sim->ResetAll();
    }

    // Reads the card at the moment of the call, so registers must be poked before it and later
    // pokes don't show in the returned text.
    std::string Section()
    {
        std::ostringstream os;
        KDR7WriteSupportLogRegisters(*card, os);
        return os.str();
    }
    // A report holding the information lines and the register section.
    // A log as a restore takes it: the model named on a "Device: " line.
    std::string Log()
    {
        // The "Device: " line comes ahead of the information section, and the section is generated
        // from the live card. Planted values therefore have to be in place before a log is built.
        return "Begin KDR7 Support Log\nVersion: 2\n" + DeviceLine() + "\n" + InfoLines(device) + "\n" + Section() +
               "\nEnd KDR7 Support Log";
    }
    // The newline belongs to the line, so replacing this text with "" removes the whole line and
    // leaves no remnant.
    std::string DeviceLine() { return "Device: " + KDR7DeviceIDToString(device, false) + "\n"; }
    void Save(const std::string& text)
    {
        // Binary mode keeps the newlines as they are on every platform. Opening truncates what an
        // earlier case saved, and the stream closes on return, so the restore sees the complete
        // file.
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    // Uses EXPECT because a fatal assertion can't be used in a function that returns a value. A
    // failed peek is recorded and yields 0.
    uint32_t Peek(uint32_t reg)
    {
        uint32_t value = 0;
        EXPECT_TRUE(sim->PeekRegister(0, reg, value)) << reg;
        return value;
    }

    // Distinct values in some of the restored registers.
    void PlantValues()
    {
        for (const auto& v : kPlanted)
            ASSERT_TRUE(sim->PokeRegister(0, v.first, v.second));
    }

    // No planted value is 0 or 7, the two fillers the tests overwrite these registers with, so a
    // restored register can be told from an untouched one. Register 5 holds 0x81, which is the
    // "129 : 0x00000081" the edited logs search for; changing it means changing those cases too.
    const std::vector<std::pair<uint32_t, uint32_t>> kPlanted = {
        {0, 0x00000103}, {5, 0x00000081}, {24, 0x00000001}, {137, 0x00000108}, {256, 0xF0000000},
        {267, 0x00000010}, {509, 0x01020304}, {377, 0x00000005}, {495, 1234}};
    KDR7DeviceID device = DEVICE_ID_NOTFOUND;
    std::unique_ptr<zuk::test::ScratchDir> scratch;
    std::string path;
};

}  // namespace

TEST_F(SupportLogRegisters, SectionListsEveryRegisterWithItsDecodedText)
{
    ASSERT_TRUE(sim->PokeRegister(0, 0, 255));
    ASSERT_TRUE(sim->PokeRegister(0, 67, 0));  // no route ROM
    // A std::set is sorted and free of duplicates, so its size is the number of entries the
    // section has to hold.
    const std::set<uint32_t> regs = CKDR7RegisterExpert::GetRegistersForDevice(device, 0);
    const std::set<uint32_t> vregs = CKDR7RegisterExpert::GetRegistersForClass("kRegClass_Virtual");
    const std::string text = Section();
    const std::string dashes(96, '-');
    // rfind with position 0 can match at the very start alone, which makes this a prefix test: the
    // count and heading must open the section.
    EXPECT_EQ(text.rfind("\n" + std::to_string(regs.size()) + " Device Registers " + dashes + "\n\n\n", 0), 0u)
        << text.substr(0, 200);
    EXPECT_NE(text.find("\n" + std::to_string(vregs.size()) + " Virtual Registers " + dashes + "\n\n"),
              std::string::npos);
    EXPECT_NE(text.find("\nRegister Name: kRegGlobalControl\nRegister Number: 0\nRegister Value: 255 : 0x000000FF\n" +
                        CKDR7RegisterExpert::GetDisplayValue(0, 255, device) + "\n"),
              std::string::npos);
    // The value is peeked after the section was written, which works because nothing changes
    // register 267 in between.
    EXPECT_NE(text.find(EntryText(267, Peek(267), device)), std::string::npos);
    EXPECT_NE(text.find("\nVReg Name: " + CKDR7RegisterExpert::GetDisplayName(10000) + "\nVReg Number:      10000\n"
                        "VReg Value: "),
              std::string::npos);
    // Register 3072 is the first of the route ROM range, left out here because register 67 was set
    // to 0.
    EXPECT_EQ(text.find("Register Number: 3072\n"), std::string::npos);
    EXPECT_EQ(text.find("## NOTE"), std::string::npos);

    // Entries in ascending order, one per register.
    size_t count = 0, at = 0;
    // Starting at -1 lets register 0 pass the strict comparison as the first entry.
    long last = -1;
    while ((at = text.find("\nRegister Number: ", at)) != std::string::npos) {
        // The pattern is 18 characters long including its newline, so this lands on the first
        // digit. Virtual registers read "VReg Number:" and don't match, which keeps them out of
        // the count.
        at += 18;
        // stol stops at the first character that isn't a digit, so the 12 characters may run into
        // the next line: "67\nRegister" gives 67.
        const long number = std::stol(text.substr(at, 12));
        EXPECT_GT(number, last);
        last = number;
        ++count;
    }
    EXPECT_EQ(count, regs.size());
}

TEST_F(SupportLogRegisters, RouteROMRegistersFollowTheLowerRegisters)
{
    // Bit 0 of register 67 announces the route ROM, which brings registers 3072 to 4095 into the
    // section.
    ASSERT_TRUE(sim->PokeRegister(0, 67, 1));
    ASSERT_TRUE(card->HasCanConnectROM());
    const std::string text = Section();
    // This may be npos when the model has no register 3071; the first order check is then skipped
    // and the ROM entries are compared with each other.
    size_t previous = text.find("Register Number: 3071\n");
    for (uint32_t reg = 3072; reg <= 4095; ++reg) {
        // The newlines on both sides force a whole-number match, so 3072 can't be found inside a
        // longer number.
        const size_t at = text.find("\nRegister Number: " + std::to_string(reg) + "\n");
        ASSERT_NE(at, std::string::npos) << reg;
        if (previous != std::string::npos) {
            EXPECT_GT(at, previous) << reg;
        }
        previous = at;
    }
}

TEST_F(SupportLogRegisters, FailedBulkReadIsNotedOncePerGroup)
{
    // Both the bulk read message and the single read of register 1 are made to fail, so neither
    // way of reading delivers that register.
    sim->FailMessage(0, KDR7_TYPE_GET_REGISTERS, -1);
    sim->FailRegisterRead(0, 1, -1);
    const std::string text = Section();
    const std::string note =
        "## NOTE:  One or more of these registers weren't returned by the driver -- these will have a zero value.\n";
    const size_t first = text.find(note);
    ASSERT_NE(first, std::string::npos);
    // The note has to stand ahead of the entries it warns about, so the earliest one must precede
    // the first register name.
    EXPECT_LT(first, text.find("Register Name: "));
}

TEST_F(SupportLogRegisters, RestoreBringsTheRegistersBack)
{
    PlantValues();
    // The log is taken while the planted values are in the card. The registers are then zeroed, so
    // the values checked below can come from nowhere but the file.
    const std::string log = Log();
    Save(log);
    for (const auto& v : kPlanted)
        ASSERT_TRUE(sim->PokeRegister(0, v.first, 0x00000000));

    std::ostringstream progress;
    ASSERT_TRUE(KDR7RestoreRegistersFromSupportLog(*card, path, false, progress)) << progress.str();
    for (const auto& v : kPlanted)
        EXPECT_EQ(Peek(v.first), v.second) << v.first;
    EXPECT_EQ(progress.str().rfind(KDR7DeviceIDToString(device, false) + " is compatible with the log.\n", 0), 0u);
    // Progress shows values in decimal: 0x00000103 is 259, and 0x01020304 is 16909060.
    EXPECT_NE(progress.str().find("Writing register: kRegGlobalControl 259\n"), std::string::npos);
    EXPECT_NE(progress.str().find("Writing register: kRegXptSelectGroup35 16909060\n"), std::string::npos);

    std::vector<KDR7RestoreWrite> writes;
    std::string error;
    ASSERT_TRUE(KDR7ParseSupportLogRegisters(log, device, writes, error)) << error;
    // A complete log yields one write for each register on the restore list, so the two sizes must
    // agree.
    EXPECT_EQ(writes.size(), KDR7SupportLogRestoreList().size());
}

TEST_F(SupportLogRegisters, RefusedLogsWriteNothing)
{
    PlantValues();
    const std::string good = Log();
    const std::string ch2 = EntryText(5, 0x81, device);
    // Confirms that the log holds register 5 exactly in the form the cases below edit.
    ASSERT_NE(good.find(ch2), std::string::npos);

    struct Case {
        const char* what;
        std::function<void(std::string&)> change;
        const char* reason;  // in the progress report
    };
    const std::vector<Case> cases = {
        {"decimal and hex disagree",
         [&](std::string& t) { Replace(t, "Register Value: 129 : 0x00000081", "Register Value: 128 : 0x00000081"); }, "a malformed or inconsistent register value"},
        {"value without hex", [&](std::string& t) { Replace(t, "Register Value: 129 : 0x00000081", "Register Value: 129"); }, "a malformed or inconsistent register value"},
        {"value line missing", [&](std::string& t) { Replace(t, "Register Value: 129 : 0x00000081\n", ""); }, "an entry without its value line"},
        {"no device line", [&](std::string& t) {
             // Both traces of the model go: the "Device: " line and the label of the information
             // section's ID line.
             Replace(t, DeviceLine(), "");
             Replace(t, "Device ID:", "Device Id:");
         }, "the log does not name the model"},
        // The information section's padded "Device ID" line alone does not name the model.
        {"only the information section", [&](std::string& t) { Replace(t, DeviceLine(), ""); },
         "the log does not name the model"},
        {"other model", [&](std::string& t) {
             // The ID in the information section and the name on the "Device: " line are both
             // changed, so neither can still match this card.
             char hex[16];
             std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(device));
             Replace(t, hex, "0x0BADF00D");
             Replace(t, DeviceLine(), "Device: " + KDR7DeviceIDToString(device, false) + "X\n");
         }, "the log does not name the model"},
        {"short file", [&](std::string& t) { t = t.substr(0, t.find("Register Name: ")); }, "the file is too short"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so one alteration can't carry over into the next.
        std::string text = good;
        c.change(text);
        Save(text);
        for (const auto& v : kPlanted)
            ASSERT_TRUE(sim->PokeRegister(0, v.first, 7));
        // Reset after the pokes, so the write count below covers the restore alone.
        sim->ResetCounters();
        std::ostringstream progress;
        EXPECT_FALSE(KDR7RestoreRegistersFromSupportLog(*card, path, false, progress)) << c.what;
        // The reason stands on the closing "Nothing written: " line.
        const size_t nothing = progress.str().find("Nothing written: ");
        ASSERT_NE(nothing, std::string::npos) << c.what << ": " << progress.str();
        // Searching from the closing line onward means a reason printed earlier in the report
        // doesn't satisfy the check.
        EXPECT_NE(progress.str().find(c.reason, nothing), std::string::npos) << c.what << ": " << progress.str();
        EXPECT_EQ(sim->Counters(0).registerWrites, 0u) << c.what;
        for (const auto& v : kPlanted)
            EXPECT_EQ(Peek(v.first), 7u) << c.what << " " << v.first;
        EXPECT_EQ(progress.str().find("Writing register"), std::string::npos) << c.what;
    }

    // A value line missing after the model check passed: the model line, then the format line.
    {
        std::string text = good;
        Replace(text, "Register Value: 129 : 0x00000081\n", "");
        Save(text);
        std::ostringstream progress;
        EXPECT_FALSE(KDR7RestoreRegistersFromSupportLog(*card, path, false, progress));
        EXPECT_EQ(progress.str().rfind(KDR7DeviceIDToString(device, false) +
                                           " is compatible with the log.\n"
                                           "The format of the log file is not compatible with this option.\n",
                                       0),
                  0u)
            << progress.str();
    }

    // No file, and the first-line-only mode.
    sim->ResetCounters();
    std::ostringstream progress;
    EXPECT_FALSE(KDR7RestoreRegistersFromSupportLog(*card, path + ".absent", false, progress));
    // The file on disk still holds the altered log from the block above, so the good one is saved
    // again. The first-line-only mode then returns false even for a log that would restore.
    Save(good);
    EXPECT_FALSE(KDR7RestoreRegistersFromSupportLog(*card, path, true, progress));
    EXPECT_EQ(sim->Counters(0).registerWrites, 0u);
}

// Logs the restore accepts although they differ from a full register section:
// a listed register without its entry is skipped and the rest written.
TEST_F(SupportLogRegisters, MissingEntriesAreSkipped)
{
    PlantValues();
    const std::string good = Log();
    const std::string ch2 = EntryText(5, 0x81, device);
    ASSERT_NE(good.find(ch2), std::string::npos);

    struct Case {
        const char* what;
        std::function<void(std::string&)> change;
        uint32_t reg5;  // register 5 after the restore
    };
    // The expected results show that an entry is found by its name: altering the name leaves
    // register 5 at 7, while altering its number line still restores 0x81.
    const std::vector<Case> cases = {
        {"entry of register 5 missing", [&](std::string& t) { Replace(t, ch2, "\n"); }, 7},
        {"name of register 5 altered",
         [&](std::string& t) { Replace(t, "Register Name: kRegCh2Control\n", "Register Name: kRegCh9Control\n"); }, 7},
        {"number line of register 5 altered",
         [&](std::string& t) { Replace(t, "Register Number: 5\n", "Register Number: 6\n"); }, 0x81},
        {"unlisted entries appended",
         [&](std::string& t) {
             // Neither appended entry may get in the way of the restore, and both stand after the
             // closing line of the log.
             t += EntryText(2, Peek(2), device);
             t += "\nRegister Name: Reg 0x00FFFFFF\nRegister Number: 16777215\nRegister Value: 1 : 0x00000001\n\n";
         }, 0x81},
    };
    for (const Case& c : cases) {
        std::string text = good;
        c.change(text);
        Save(text);
        for (const auto& v : kPlanted)
            ASSERT_TRUE(sim->PokeRegister(0, v.first, 7));
        std::ostringstream progress;
        EXPECT_TRUE(KDR7RestoreRegistersFromSupportLog(*card, path, false, progress)) << c.what << ": " << progress.str();
        for (const auto& v : kPlanted)
            EXPECT_EQ(Peek(v.first), v.first == 5 ? c.reg5 : v.second) << c.what << " " << v.first;
        // Compares two yes/no answers: the progress must mention the write of register 5 exactly
        // when the case expects it to be restored.
        EXPECT_EQ(progress.str().find("Writing register: kRegCh2Control ") != std::string::npos, c.reg5 != 7)
            << c.what;
    }
}

TEST_F(SupportLogRegisters, FailedWriteIsReported)
{
    Save(Log());
    // Set after the log was saved, so the refusal meets the restore and not the building of the
    // log.
    sim->FailRegisterWrite(0, 267, -1);
    std::ostringstream progress;
    EXPECT_FALSE(KDR7RestoreRegistersFromSupportLog(*card, path, false, progress));
    // The failure line has no colon after "register", unlike the line for a write, so the two
    // can't be confused in these searches.
    EXPECT_NE(progress.str().find("Writing register kRegGlobalControl2 failed\n"), std::string::npos);
    // The registers after the refused one are still written.
    EXPECT_NE(progress.str().find("Writing register: kRegXptSelectGroup35 "), std::string::npos) << progress.str();
}
