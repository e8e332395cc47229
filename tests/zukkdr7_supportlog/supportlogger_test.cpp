// The support logger on the simulated cards: the report frame and its
// sections, the information, VireRoroveruz, audio and routing sections, the
// frame-memory dump and log file names.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "kdr7card.h"
#include "zukscratch.h"
#include "kdr7devicefeatures.h"
#include "kdr7devicenames.h"
#include "kdr7devicescanner.h"
#include "kdr7enumstrings.h"
#include "kdr7flashprogram.h"
#include "kdr7messages.h"
#include "kdr7rp188.h"
#include "../zukkdr7_driver/simfixture.h"
#include "kdr7simfirmwareapi.h"
#include "kdr7supportlogger.h"

namespace {

// Splits at each newline. A newline at the very end adds no empty last line, so "a\n" gives one
// entry and "a\n\n" gives two; the line counts in the tests below rely on this.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Builds a section heading with the empty line that follows it. Since the two newlines are part of
// it, a search for the result matches only where the body starts after that empty line.
std::string Heading(const std::string& title)
{
    return std::string(95, '=') + " " + title + ":\n\n";
}

// The names in a folder, sorted, without "." and "..".
std::vector<std::string> EntriesOf(const std::string& folder)
{
    // A folder that cannot be opened gives an empty list, just as an empty one does, so callers
    // compare with the names they expect.
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        ::closedir(d);
    }
    // readdir promises no order; sorting lets the result be compared with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Returns the bytes unchanged. A file that cannot be opened gives an empty string, which then
// differs from whatever text a test expects.
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts overlapping matches too, because the search resumes one character after the last hit:
// "aa" occurs twice in "aaa".
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A simulated card whose channel states come from the test: VireRoroveruz
// status, mode, frame rate and audio set-up of chosen channels, no waiting
// for interrupts, frames that fail to read, another model.
class ScriptedCard : public CKDR7Card {
   public:
    // Opens card 0. The overrides take effect only once the base constructor has finished, so the
    // opening itself works on the simulated card's own values.
    ScriptedCard() : CKDR7Card(0, "") {}

    // A channel without an entry in the map falls through to the simulated card, so a test scripts
    // just the channels it cares about.
    bool VireRoroveruzGetStatus(KDR7Channel channel, VIREROROVERUZ_STATUS& status) override
    {
        auto it = statuses.find(channel);
        if (it == statuses.end())
            return CKDR7Card::VireRoroveruzGetStatus(channel, status);
        status = it->second;
        return true;
    }
    bool WaitForInputVerticalInterrupt(KDR7Channel, uint16_t) override { return true; }
    bool WaitForOutputVerticalInterrupt(KDR7Channel, uint16_t) override { return true; }
    // Every timecode invalid, but one on frame 0.
    bool VireRoroveruzGetFrameStamp(KDR7Channel, uint32_t frame, FRAME_STAMP& stamp) override
    {
        // Each request is noted, whichever channel it is for, so a test can tell how many frames
        // the logger asked about.
        stampsRead.push_back(frame);
        // Every index is written, so nothing the caller left in the stamp can show up as a
        // timecode. For frame 0 index 2 becomes valid; for frame 1 none does.
        for (uint32_t i = 0; i < KDR7_MAX_NUM_TIMECODE_INDEXES; ++i)
            stamp.SetInputTimecode(KDR7TCIndex(i), frame == 0 && i == 2 ? kTimecode : INVALID_TIMECODE_VALUE);
        return true;
    }
    const KDR7_RP188 kTimecode{0, 0x01020304, 0x05060708};
    bool GetMode(KDR7Channel channel, KDR7Mode& mode) override
    {
        auto it = modes.find(channel);
        if (it == modes.end())
            return CKDR7Card::GetMode(channel, mode);
        mode = it->second;
        return true;
    }
    bool GetFrameRate(KDR7FrameRate& rate, KDR7Channel channel) override
    {
        // The unknown rate doubles as "not scripted", so this class cannot be made to report an
        // unknown rate of its own.
        if (frameRate == KDR7_FRAMERATE_UNKNOWN)
            return CKDR7Card::GetFrameRate(rate, channel);
        rate = frameRate;
        return true;
    }
    bool GetAudioRate(KDR7AudioRate& rate, KDR7AudioSystem system) override
    {
        // One flag switches both the audio rate and the channel count. The count cannot serve as
        // its own switch, because 0 channels is a case under test.
        if (!scriptedAudio)
            return CKDR7Card::GetAudioRate(rate, system);
        rate = KDR7_AUDIO_48K;
        return true;
    }
    bool GetNumberAudioChannels(uint32_t& count, KDR7AudioSystem system) override
    {
        if (!scriptedAudio)
            return CKDR7Card::GetNumberAudioChannels(count, system);
        count = audioChannels;
        return true;
    }
    // Zero means the simulated card answers. A scripted model changes this answer and leaves the
    // simulated board as it is.
    KDR7DeviceID GetDeviceID() override { return model ? model : CKDR7Card::GetDeviceID(); }
    bool GetFrameBufferSize(KDR7Channel channel, KDR7Framesize& size) override
    {
        if (!scriptedFrameSize)
            return CKDR7Card::GetFrameBufferSize(channel, size);
        // The size is handed out even when it is invalid; the return value then reports the
        // failure as well.
        size = frameSize;
        return frameSize != KDR7_FRAMESIZE_INVALID;
    }
    bool DMAReadFrame(uint32_t frame, uint32_t* buffer, uint32_t bytes, KDR7Channel channel) override
    {
        // Tested first, so the chosen frame fails whether or not the frame size is scripted.
        if (frame == failingFrame)
            return false;
        if (!scriptedFrameSize)
            return CKDR7Card::DMAReadFrame(frame, buffer, bytes, channel);
        // Recognisable frames: the first word is the frame's index.
        if (bytes < sizeof frame)
            return false;
        // Only the first four bytes are written; the rest of the buffer keeps what the caller had
        // in it.
        std::memcpy(buffer, &frame, sizeof frame);
        return true;
    }

    // Describes a running channel on frames start to end, both included: 0 and 49 are 50 frames,
    // while 5 and 4 are an empty range. The audio system counts from zero, so 0 stands for audio
    // system 1.
    static VIREROROVERUZ_STATUS Running(KDR7Crosspoint crosspoint, int32_t start, int32_t end, uint32_t audioSystem)
    {
        VIREROROVERUZ_STATUS status(crosspoint);
        status.mCrosspoint = crosspoint;
        status.mState = KDR7_VIREROROVERUZSTATE_RUNNING;
        status.mStartFrame = start;
        status.mEndFrame = end;
        status.mActiveFrame = start;
        status.mAudioSystem = KDR7AudioSystem(audioSystem);
        return status;
    }

    // Filled by the tests before they call the logger; a channel missing from a map is answered by
    // the simulated card.
    std::map<KDR7Channel, VIREROROVERUZ_STATUS> statuses;
    std::map<KDR7Channel, KDR7Mode> modes;
    KDR7FrameRate frameRate = KDR7_FRAMERATE_UNKNOWN;
    bool scriptedAudio = false;
    uint32_t audioChannels = 0;
    KDR7DeviceID model = KDR7DeviceID(0);
    bool scriptedFrameSize = false;
    KDR7Framesize frameSize = KDR7_FRAMESIZE_INVALID;
    // The default is an index the dumps here do not reach, so no read fails unless a test picks a
    // frame.
    uint32_t failingFrame = 0xFFFFFFFF;
    std::vector<uint32_t> stampsRead;
};

// Adds a scratch folder to the simulated-card fixture. The folder is made after the base set-up
// and removed after the base tear-down, and the tests put their files below dir.
class SupportLogger : public SimTest {
   protected:
    void SetUp() override
    {
        SimTest::SetUp();
        // A folder of this run's own: two runs of the tests at once never
        // meet in it.
        scratch = std::make_unique<zuk::test::ScratchDir>("supportlog");
        ASSERT_TRUE(scratch->valid());
        dir = scratch->path();
    }
    void TearDown() override
    {
        // The cards are reset while sim is still at hand, so registers, board models and flash
        // changed by one test do not reach the next. The null check covers a set-up that did not
        // get the interface.
        if (sim)
            sim->ResetAll();
        SimTest::TearDown();
        scratch.reset();
        // The path was copied into dir, so it can still be checked once the scratch object that
        // owned the folder is gone.
        EXPECT_NE(::access(dir.c_str(), F_OK), 0) << "the run's folder is removed";
    }
    std::unique_ptr<zuk::test::ScratchDir> scratch;
    std::string dir;
};

}  // namespace

// ---------------------------------------------------------------------------
// The frame

TEST_F(SupportLogger, EmptySectionSetWritesOnlyTheFrame)
{
    CKDR7Card card(0, "");
    CKDR7SupportLogger logger(card, 0);
    const std::string text = logger.ToString();
    const std::vector<std::string> lines = Lines(text);
    // Title, version, time line, two empty lines and the end line. With no section bit set nothing
    // stands between the two empty lines.
    ASSERT_EQ(lines.size(), 6u) << text;
    EXPECT_EQ(lines[0], "Begin KDR7 Support Log");
    EXPECT_EQ(lines[1], "Version: 2");
    // The time itself changes from run to run, so only the fixed parts are checked: the label, the
    // end of the local time with its tabs and blanks, and the last five characters of the UTC
    // time.
    EXPECT_EQ(lines[2].rfind("Generated: ", 0), 0u);
    EXPECT_NE(lines[2].find(" (local)\t\t   "), std::string::npos);
    EXPECT_EQ(lines[2].substr(lines[2].size() - 5), "Z UTC");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "End KDR7 Support Log");
    // The report ends right after its last word; Lines() would hide a final newline, hence the
    // check on the raw text.
    EXPECT_NE(text.back(), '\n');
}

TEST_F(SupportLogger, ServiceSectionsOnAnOpenCardInTableOrder)
{
    CKDR7Card card(0, "");
    ASSERT_TRUE(card.IsOpen());
    // The bits set in another order change nothing.
    CKDR7SupportLogger logger(card, KDR7_SUPPORTLOG_ROUTING | KDR7_SUPPORTLOG_INFO | KDR7_SUPPORTLOG_AUDIO |
                                        KDR7_SUPPORTLOG_VIREROROVERUZ);
    const std::string text = logger.ToString();
    // Each heading must stand further on than the one before. Starting from 0 is enough, because
    // the report's own title line takes the start of the text.
    size_t last = 0;
    for (const char* title : {"Info", "VireRoroveruz", "Audio", "Routing"}) {
        const size_t at = text.find(Heading(title));
        ASSERT_NE(at, std::string::npos) << title;
        EXPECT_GT(at, last) << title;
        last = at;
        EXPECT_EQ(Count(text, Heading(title)), 1u) << title;
    }
    // The register bit was not set, so no heading for that section may appear.
    EXPECT_EQ(text.find(" Regs:"), std::string::npos);
    // The routing section's column line, also for an empty table.
    EXPECT_NE(text.find(Heading("Routing") + "(KDR7InputCrosspointID <== KDR7OutputCrosspointID)\n"),
              std::string::npos);
}

TEST_F(SupportLogger, ClosedCardGivesOnlyTheInformationWithoutDevice)
{
    // Built from a card index instead of a card object. Index 7 has no open card behind it, so of
    // all the selected sections just the information one is written, and without its device part.
    CKDR7SupportLogger logger(uint16_t(7), KDR7_SUPPORTLOG_SERVICE | KDR7_SUPPORTLOG_REGISTERS);
    // Text added to a selected section is dropped along with the section when that is skipped.
    logger.AppendToSection(KDR7_SUPPORTLOG_AUDIO, "audio note");
    const std::string text = logger.ToString();
    EXPECT_NE(text.find(Heading("Info") + "SDK/DRIVER INFO:"), std::string::npos) << text;
    for (const char* absent : {"VireRoroveruz:", " Audio:", "Routing:", "Regs:", "DEVICE INFO", "Driver Version",
                               "audio note"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    EXPECT_NE(text.find("HOST INFO"), std::string::npos);
}

TEST_F(SupportLogger, HeadersFootersAndSectionTexts)
{
    CKDR7Card card(0, "");
    CKDR7SupportLogger logger(card, KDR7_SUPPORTLOG_ROUTING);
    logger.AddHeader("First", "one");
    logger.AddHeader("Second", "two");
    logger.AddFooter("Last", "end");
    // Prepended texts stack up, the latest first, so "a" then "b" come out as b, a. Appended ones
    // keep their order: c, d.
    logger.PrependToSection(KDR7_SUPPORTLOG_ROUTING, "a");
    logger.PrependToSection(KDR7_SUPPORTLOG_ROUTING, "b");
    logger.AppendToSection(KDR7_SUPPORTLOG_ROUTING, "c");
    logger.AppendToSection(KDR7_SUPPORTLOG_ROUTING, "d");
    // Neither the section value 3 nor a section that was not selected brings its text into the
    // report; both calls are accepted without an error.
    logger.PrependToSection(3, "never");
    logger.AppendToSection(KDR7_SUPPORTLOG_AUDIO, "unselected");
    const std::string text = logger.ToString();

    // Headers keep the order in which they were added, and each text is closed by one newline
    // before the next heading.
    const std::string header = Heading("First") + "one\n" + Heading("Second") + "two\n";
    EXPECT_NE(text.find("\n\n" + header + Heading("Routing") + "b\na\n(KDR7InputCrosspointID"), std::string::npos)
        << text;
    // The footer's heading follows the last appended text directly, without a newline between
    // them. One empty line then separates the footer from the end line.
    const std::string tail = "\nc\nd" + Heading("Last") + "end\n\nEnd KDR7 Support Log";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(text.find("never"), std::string::npos);
    EXPECT_EQ(text.find("unselected"), std::string::npos);
    // The stream form is the same text; a heading line is 95 '=', a blank,
    // the title and a colon.
    std::ostringstream streamed;
    streamed << logger;
    // Line counts are compared and not the texts, so the check holds even if the clock moves on a
    // second between the two reports.
    EXPECT_EQ(Lines(streamed.str()).size(), Lines(text).size());
    EXPECT_EQ(Heading("Audio"), std::string(95, '=') + " Audio:\n\n");
}

// A report with the information and register sections is what the register
// restore reads back.
TEST_F(SupportLogger, ReportWithRegistersRestoresThroughLoadFromLog)
{
    CKDR7Card card(0, "");
    // Set before the report is made, so that the text carries 0x108 for register 137. The register
    // is cleared later, and only a real restore can bring the value back.
    ASSERT_TRUE(sim->PokeRegister(0, 137, 0x00000108));
    CKDR7SupportLogger logger(card, KDR7_SUPPORTLOG_INFO | KDR7_SUPPORTLOG_REGISTERS);
    const std::string text = logger.ToString();
    EXPECT_NE(text.find(Heading("Regs")), std::string::npos);
    const std::string path = dir + "/report.txt";
    {
        // The block closes the file, so the whole report is on disk before LoadFromLog opens it.
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    ASSERT_TRUE(sim->PokeRegister(0, 137, 0));
    // The report names the model only in its two-column information section
    // ("Device ID:" padded with blanks): that is not enough to restore from.
    uint32_t value = 0;
    EXPECT_FALSE(logger.LoadFromLog(path, false));
    // Read through the simulator's interface and not through the card. The refused load must have
    // left the register at the 0 poked above.
    ASSERT_TRUE(sim->PeekRegister(0, 137, value));
    EXPECT_EQ(value, 0u);
    // With the model named on a "Device: " line the registers come back.
    {
        // Opening the file again empties it, so it now holds the "Device: " line followed by one
        // copy of the same report.
        std::ofstream out(path, std::ios::binary);
        out << "Device: " << KDR7DeviceIDToString(card.GetDeviceID(), false) << "\n" << text;
    }
    EXPECT_TRUE(logger.LoadFromLog(path, false));
    ASSERT_TRUE(sim->PeekRegister(0, 137, value));
    EXPECT_EQ(value, 0x00000108u);
    // The same file that has just been accepted is turned down when the second argument is true.
    EXPECT_FALSE(logger.LoadFromLog(path, true));
}

TEST(SupportLoggerTime, GenerationTimesInAFixedZone)
{
    const char* old = std::getenv("TZ");
    // Copied at once, because setenv may invalidate the pointer getenv returned. After that, old
    // serves only to tell whether the variable was set.
    const std::string saved = old ? old : "";
    ::setenv("TZ", "CEST-2", 1);
    ::tzset();
    std::string local, utc;
    CKDR7SupportLogger::GenerationTimes(std::time_t(1720076707), local, utc);  // 2024-07-04 07:05:07 UTC
    // POSIX zone offsets count westwards, so "CEST-2" lies two hours ahead of UTC and 07:05:07
    // becomes 09:05:07.
    EXPECT_EQ(local, "July 04, 2024 09:05:07 AM CEST (local)");
    EXPECT_EQ(utc, "2024-07-04T07:05:07Z UTC");
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    CKDR7SupportLogger::GenerationTimes(std::time_t(1720119600), local, utc);  // 19:00:00 UTC
    // The local time uses a 12-hour clock with a leading zero: 19:00:00 is written as 07:00:00 PM.
    EXPECT_EQ(local, "July 04, 2024 07:00:00 PM UTC (local)");
    // The zone belongs to the whole process, so it is put back for later tests. A variable that
    // was not set is removed again, and tzset makes the C library take up the change.
    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

// ---------------------------------------------------------------------------
// Information section

TEST(SupportLoggerInfo, VideoBitfileTexts)
{
    struct Case {
        const char* name;
        const char* expected;
    };
    // The design name ends at the dot or the semicolon and gets ".bit" in place of what followed.
    // With nothing before the dot, or with neither mark in the name, there is no bitfile to show.
    const Case cases[] = {
        {"kdr7_top.ncd;UserID=0xFFFFFFFF", "kdr7_top.bit 2024/01/02 03:04:05"},
        {"kdr7_top;UserID=1", "kdr7_top.bit 2024/01/02 03:04:05"},
        {"kdr7_top.bit", "kdr7_top.bit 2024/01/02 03:04:05"},
        {".bit", "Not available"},
        {"", "Not available"},
        {"kdr7_top", "Not available"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CKDR7SupportLogger::BitfileText(c.name, "2024/01/02", "03:04:05"), c.expected) << c.name;
}

TEST_F(SupportLogger, InformationSectionOfTheSimulatedCard)
{
    CKDR7Card card(0, "");
    ASSERT_TRUE(card.IsOpen());
    std::ostringstream os;
    // FetchInfoLog is called directly, so the text has no frame and no "=" heading and starts with
    // the first group title.
    CKDR7SupportLogger(card, KDR7_SUPPORTLOG_INFO).FetchInfoLog(os);
    const std::string text = os.str();
    const std::vector<std::string> lines = Lines(text);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("SDK/DRIVER INFO:", 0), 0u);
    // The column where the values start is measured on the first labelled line. Every value below
    // is cut at this column, so a line out of alignment fails its comparison.
    const size_t column = lines[1].find_first_not_of(' ', lines[1].find(':') + 1);

    // The label must start the line and be followed by a colon, so "Device" does not pick up
    // "Device ID". The std::min keeps substr from throwing on a line shorter than the column.
    auto valueOf = [&](const std::string& label) {
        for (const std::string& line : lines)
            if (line.rfind(label + ":", 0) == 0)
                return line.substr(std::min(column, line.size()));
        // A non-fatal failure, since the fatal macros cannot be used in a function that returns a
        // value.
        ADD_FAILURE() << "no line " << label;
        return std::string();
    };
    char id[16];
    std::snprintf(id, sizeof id, "0x%08X", static_cast<unsigned>(card.GetDeviceID()));
    EXPECT_EQ(valueOf("Device ID"), std::string(id) + " (" + KDR7DeviceIDString(card.GetDeviceID()) + ")");
    EXPECT_EQ(valueOf("Device"), card.GetDisplayName());
    EXPECT_EQ(valueOf("Driver Version"), card.GetDriverVersionString());
    EXPECT_EQ(valueOf("Watcher Nub Protocol Version"), "Built-in RPC support");
    std::string serial;
    // The condition runs before either result is chosen, so serial is already filled when it is
    // used.
    EXPECT_EQ(valueOf("Serial Number"), card.GetSerialNumberString(serial) ? serial : "Not programmed");
    EXPECT_FALSE(valueOf("Video Bitfile").empty());
    EXPECT_NE(valueOf("supportlog Built").find(" at "), std::string::npos);
    // This depends on the machine the test runs on, so both healthy outcomes are accepted.
    const std::string system = valueOf("System Persistence Health");
    EXPECT_TRUE(system == "exists and is good" || system == "doesn't exist (this one is optional)") << system;
    EXPECT_FALSE(valueOf("User Persistence Health").empty());
    // Group titles stand after an empty line, without a colon.
    for (const char* group : {"DEVICE INFO", "HOST INFO"}) {
        bool found = false;
        for (size_t i = 1; i < lines.size(); ++i)
            if (lines[i].rfind(group, 0) == 0) {
                found = true;
                EXPECT_EQ(lines[i - 1], "") << group;
                EXPECT_EQ(lines[i].find(':'), std::string::npos) << group;
            }
        EXPECT_TRUE(found) << group;
    }
}

// The information section of card 0 as label -> value (first line of each).
std::map<std::string, std::string> InfoValues(CKDR7Card& card)
{
    // Turns the two-column text into a map by cutting at the first colon. A value may hold more
    // colons: a line "MAC1:  0x0A:0x1B" gives "MAC1" and "0x0A:0x1B".
    std::ostringstream os;
    CKDR7SupportLogger(card, KDR7_SUPPORTLOG_INFO).FetchInfoLog(os);
    std::map<std::string, std::string> values;
    for (const std::string& line : Lines(os.str())) {
        const size_t colon = line.find(':');
        // Skips empty lines, continuation lines, which start with a blank, and group titles
        // without a colon.
        if (line.empty() || line[0] == ' ' || colon == std::string::npos)
            continue;
        const size_t value = line.find_first_not_of(' ', colon + 1);
        std::string label = line.substr(0, colon);
        // A label with nothing after it is kept with an empty value, so count() still finds it. If
        // a label occurs twice, the later line wins.
        values[label] = value == std::string::npos ? "" : line.substr(value);
    }
    return values;
}

TEST_F(SupportLogger, InstalledFirmwareFromTheFlash)
{
    KDR7SimFirmwareAPI* firmware = KDR7SimGetFirmwareAPI();
    ASSERT_NE(firmware, nullptr);
    {
        // The block ends this card's life before the flash is erased; the second half then reads
        // through a newly opened card.
        CKDR7Card card(0, "");
        const std::map<std::string, std::string> values = InfoValues(card);
        // at() throws when the label is missing, which fails the test just as a wrong value does.
        // The figure is 8 MiB in bytes.
        EXPECT_EQ(values.at("Installed Bitfile ByteCount"), "8388608");
        EXPECT_EQ(values.at("Installed Bitfile Build Date"), "2024/01/15 12:30:00");
        // Not an IP card: no package, MAC addresses or DNA.
        for (const char* label : {"Package", "MAC1", "MAC2", "Device DNA"})
            EXPECT_EQ(values.count(label), 0u) << label;
    }
    // A blank flash has no installed firmware to describe.
    firmware->EraseFlash(0);
    CKDR7Card card(0, "");
    const std::map<std::string, std::string> values = InfoValues(card);
    EXPECT_EQ(values.count("Installed Bitfile ByteCount"), 0u);
    EXPECT_EQ(values.count("Installed Bitfile Build Date"), 0u);
    // The information section is still written for a blank flash; just the lines about the
    // installed bitfile are gone.
    EXPECT_EQ(values.count("PCI FPGA Version"), 1u);
}

TEST_F(SupportLogger, NetworkIdentityOfAnIPCard)
{
    KDR7SimFirmwareAPI* firmware = KDR7SimGetFirmwareAPI();
    ASSERT_NE(firmware, nullptr);
    const KDR7DeviceID kMivoIP = KDR7DeviceID(0x10646706);
    struct Case {
        const char* what;
        uint32_t dnaStatus;
        bool failHighWord;
        const char* dna;  // null: no line
    };
    // The DNA line depends on the bit of value 2 in the status register: 0xFFFFFFFD has every
    // other bit set and still gives no line. The text is the high word followed by the low word,
    // 00ABCDEF then 12345678.
    const Case cases[] = {
        {"DNA present", 2, false, "00ABCDEF12345678"},
        {"no DNA flag", 0, false, nullptr},
        {"other flags only", 0xFFFFFFFD, false, nullptr},
        {"high word unreadable", 2, true, nullptr},
    };
    for (const Case& c : cases) {
        // Every case starts from reset cards, so the model, flash chip and registers have to be
        // set up again before the card is opened.
        sim->ResetAll();
        sim->SetBoardID(0, kMivoIP);
        ASSERT_TRUE(firmware->SetFlashChip(0, 0x010219));
        sim->PokeRegister(0, 0x40005, 1);  // the processor system is ready
        sim->PokeRegister(0, 0x40004, 2);
        MacAddr first, second;
        const uint8_t a[6] = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
        std::memcpy(first.mac, a, 6);
        second = first;
        // The second address differs in its last byte alone, 0x60 against 0x5F, so a report that
        // shows the first one twice is noticed.
        second.mac[5] = 0x60;
        {
            // The addresses are written to the flash through the programming class, and its object
            // is gone before the card under test is opened.
            CKDR7MivoFlashProgram programmer(0);
            programmer.SetQuietMode();
            ASSERT_TRUE(programmer.ProgramMACAddresses(&first, &second));
        }
        sim->PokeRegister(0, 0x40020, c.dnaStatus);
        sim->PokeRegister(0, 0x40024, 0x12345678);
        sim->PokeRegister(0, 0x40025, 0x00ABCDEF);
        // Armed after the registers are poked and before the card opens. Without the high word the
        // whole DNA line must be missing; half a number is not shown.
        if (c.failHighWord)
            sim->FailRegisterRead(0, 0x40025, 1);

        CKDR7Card card(0, "");
        ASSERT_TRUE(card.IsOpen());
        ASSERT_TRUE(card.IsIPDevice());
        const std::map<std::string, std::string> values = InfoValues(card);
        EXPECT_EQ(values.at("MAC1"), "0x0A:0x1B:0x2C:0x3D:0x4E:0x5F") << c.what;
        EXPECT_EQ(values.at("MAC2"), "0x0A:0x1B:0x2C:0x3D:0x4E:0x60") << c.what;
        // The lookup is guarded by count() so that a missing line shows up as a failed comparison
        // with the case's name, not as an exception from at().
        if (c.dna)
            EXPECT_EQ(values.count("Device DNA") ? values.at("Device DNA") : "", c.dna) << c.what;
        else
            EXPECT_EQ(values.count("Device DNA"), 0u) << c.what;
        // Clears a read failure that was not used up, so it cannot hit a later read.
        sim->ClearFailures();
    }
}

TEST_F(SupportLogger, PackageOfAnIPCard)
{
    KDR7SimFirmwareAPI* firmware = KDR7SimGetFirmwareAPI();
    ASSERT_NE(firmware, nullptr);
    sim->SetBoardID(0, KDR7DeviceID(0x10646700));
    sim->PokeRegister(0, 0x40005, 1);
    sim->PokeRegister(0, 0x40004, 2);
    // 0xFF is the content of erased flash, so the record looks like a short text written into a
    // blank block.
    std::vector<uint8_t> record(256, 0xFF);
    // The fields are found by their place among the blank-separated words: word 2 is the date, 3
    // the time, 5 the build and 8 the package. The single letters are fillers, and the line break
    // counts as a blank.
    const std::string text = "a 2020/05/11 16:03:11\n b 42 c d 7";
    // One byte more than the text is copied, so that its terminating zero ends it before the 0xFF
    // bytes.
    std::memcpy(record.data(), text.c_str(), text.size() + 1);
    ASSERT_TRUE(firmware->WriteFlash(0, 0x1F40000, record.data(), record.size()));
    CKDR7Card card(0, "");
    const std::map<std::string, std::string> values = InfoValues(card);
    EXPECT_EQ(values.at("Package"), "7");
    EXPECT_EQ(values.at("Build"), "42");
    EXPECT_EQ(values.at("Build Date"), "2020/05/11");
    EXPECT_EQ(values.at("Build Time"), "16:03:11");
}

// ---------------------------------------------------------------------------
// VireRoroveruz section

TEST(SupportLoggerVR, SignatureTexts)
{
    // The four bytes are read as characters from the highest down: 4E, 44, 49, 51 are N, D, I, Q.
    EXPECT_EQ(CKDR7SupportLogger::AppSignatureText(0x4E444951), "'NDIQ'");
    EXPECT_EQ(CKDR7SupportLogger::AppSignatureText(0), "'----' (0)");
    // The byte 01 cannot be printed, so the whole signature is given as a number, in hexadecimal
    // and in decimal.
    EXPECT_EQ(CKDR7SupportLogger::AppSignatureText(0x4E440151), "0x4e440151 (1313079633)");
}

TEST(SupportLoggerVR, AudioCapacity)
{
    uint32_t capacity = 99;
    ASSERT_TRUE(CKDR7SupportLogger::AudioBufferFrameCapacity(16, KDR7_AUDIO_48K, KDR7_FRAMERATE_2997, capacity));
    // At 29.97 frames a second, 48000 Hz gives 1601.6 samples per frame; times 16 channels and 4
    // bytes that is 102502 whole bytes. 4194304 / 102502 is 40.9, rounded down to 40.
    EXPECT_EQ(capacity, 40u);  // 4 MiB / 102502 bytes per frame
    ASSERT_TRUE(CKDR7SupportLogger::AudioBufferFrameCapacity(8, KDR7_AUDIO_48K, KDR7_FRAMERATE_6000, capacity));
    // 48000 / 60 is 800 samples, times 8 channels and 4 bytes is 25600 bytes per frame, which
    // leaves room for 163 whole frames.
    EXPECT_EQ(capacity, 4194304u / 25600u);
    // No audio channels or no frame rate: nothing to divide by.
    EXPECT_FALSE(CKDR7SupportLogger::AudioBufferFrameCapacity(0, KDR7_AUDIO_48K, KDR7_FRAMERATE_2997, capacity));
    EXPECT_FALSE(CKDR7SupportLogger::AudioBufferFrameCapacity(16, KDR7_AUDIO_48K, KDR7_FRAMERATE_UNKNOWN, capacity));
}

TEST_F(SupportLogger, VireRoroveruzTableOfAnIdleCard)
{
    CKDR7Card card(0, "");
    std::ostringstream os;
    CKDR7SupportLogger(card, KDR7_SUPPORTLOG_VIREROROVERUZ).FetchVireRoroveruzLog(os);
    const std::vector<std::string> lines = Lines(os.str());
    const uint32_t channels = KDR7DeviceGetNumVideoChannels(card.GetDeviceID());
    // Five lines come first: format, task mode, an empty line, the column titles and the rule. One
    // row per video channel follows, so the size is checked before the lines are indexed.
    ASSERT_GE(lines.size(), 5u + channels);
    EXPECT_TRUE(lines[0].rfind("MultiFormat Mode", 0) == 0 || lines[0].rfind("UniFormat: ", 0) == 0 ||
                lines[0].rfind("Board Format: ", 0) == 0)
        << lines[0];
    EXPECT_EQ(lines[1].rfind("Task mode:  ", 0), 0u);
    EXPECT_NE(lines[1].find(", signature="), std::string::npos);
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3].size(), 175u);
    EXPECT_EQ(lines[4], std::string(175, '-'));
    for (uint32_t c = 0; c < channels; ++c) {
        const std::string& row = lines[5 + c];
        EXPECT_EQ(row.rfind(KDR7ChannelToString(KDR7Channel(c), true) + ": ", 0), 0u) << row;
    }
    EXPECT_NE(os.str().find("\nDevice SDRAM Map (8MB frms):\n"), std::string::npos);
    // Timecode blocks belong to running channels, and on this card none is running.
    EXPECT_EQ(os.str().find("Per-Frame Valid Timecodes"), std::string::npos);
}

TEST_F(SupportLogger, VireRoroveruzCapacityWarningAndTimecodeBlocks)
{
    struct Case {
        uint32_t audioChannels;
        bool warned;
    };
    // Channel 1 uses 50 frames. With 16 audio channels the buffer holds 40, so the warning is due;
    // with 2 channels a frame takes about 12812 bytes and 327 fit. With 0 channels there is no
    // capacity to compare with.
    for (const Case c : {Case{16, true}, Case{0, false}, Case{2, false}}) {
        ScriptedCard card;
        ASSERT_TRUE(card.IsOpen());
        card.statuses[KDR7_CHANNEL1] = ScriptedCard::Running(KDR7CROSSPOINT_INPUT1, 0, 49, 0);
        // The end lies before the start, so this channel is running with no frames at all.
        card.statuses[KDR7_CHANNEL2] = ScriptedCard::Running(KDR7CROSSPOINT_CHANNEL2, 5, 4, 1);
        card.frameRate = KDR7_FRAMERATE_2997;
        card.scriptedAudio = true;
        card.audioChannels = c.audioChannels;
        std::ostringstream os;
        CKDR7SupportLogger(card, KDR7_SUPPORTLOG_VIREROROVERUZ).FetchVireRoroveruzLog(os);
        const std::string text = os.str();
        const std::string warning = "## WARNING: 50 frames (0 thru 49) exceeds 40-frame max audio buffer capacity\n";
        EXPECT_EQ(text.find(warning) != std::string::npos, c.warned) << c.audioChannels << "\n" << text;
        EXPECT_EQ(Count(text, "## WARNING"), c.warned ? 1u : 0u);
        // Frame stamps of the running range only; the empty range gets its
        // title and no frames.
        EXPECT_EQ(card.stampsRead.size(), 50u);
        std::ostringstream tc, raw;
        // The expected text is formatted by the library's own timecode class. Its 30-frame format
        // goes with the scripted rate of 29.97.
        tc << CRP188(card.kTimecode, TimecodeFormat30);
        raw << card.kTimecode;
        char index[16];
        std::snprintf(index, sizeof index, "%10s", KDR7TCIndexToString(KDR7TCIndex(2), true).c_str());
        char value[32];
        std::snprintf(value, sizeof value, "%12s", tc.str().c_str());
        // Frame 0 has a single line, for its one valid index. Frames 1 and 2 follow as bare
        // titles, because invalid timecodes are left out.
        EXPECT_NE(text.find("\n------------------------- Input 1 Per-Frame Valid Timecodes:\nFrame 0:\n\t" +
                            std::string(index) + ":\t" + value + "\t" + raw.str() + "\nFrame 1:\nFrame 2:\n"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("Frame 49:\n"), std::string::npos);
        EXPECT_NE(text.find("------------------------- Output 2 Per-Frame Valid Timecodes:\n"), std::string::npos);
    }
}

// ---------------------------------------------------------------------------
// Audio section

TEST(SupportLoggerAudio, MaxSampleCounts)
{
    // Samples times channels is constant for a buffer size: 87040 x 6 is 522240 for size 0, while
    // 130560 x 8 and 65280 x 16 are both 1044480 for size 1. An unlisted size or a count of 2
    // channels gives 0.
    EXPECT_EQ(CKDR7SupportLogger::maxSampleCountForKDR7AudioBufferSize(KDR7AudioBufferSize(0), 6), 87040u);
    EXPECT_EQ(CKDR7SupportLogger::maxSampleCountForKDR7AudioBufferSize(KDR7AudioBufferSize(1), 8), 130560u);
    EXPECT_EQ(CKDR7SupportLogger::maxSampleCountForKDR7AudioBufferSize(KDR7AudioBufferSize(1), 16), 65280u);
    EXPECT_EQ(CKDR7SupportLogger::maxSampleCountForKDR7AudioBufferSize(KDR7AudioBufferSize(2), 16), 0u);
    EXPECT_EQ(CKDR7SupportLogger::maxSampleCountForKDR7AudioBufferSize(KDR7AudioBufferSize(0), 2), 0u);
}

TEST_F(SupportLogger, AudioOfAStoppedCardIsTheDeviceLineOnly)
{
    CKDR7Card card(0, "");
    std::ostringstream os;
    CKDR7SupportLogger(card, KDR7_SUPPORTLOG_AUDIO).FetchAudioLog(os);
    // Compared as a whole, so any block for an audio system that no channel drives would fail the
    // test.
    EXPECT_EQ(os.str(), "\t\t\t Device:\t" + card.GetDisplayName() + "\n");
}

TEST_F(SupportLogger, AudioSystemsNameTheirDrivingChannel)
{
    ScriptedCard card;
    // Audio system 1: channel 1 runs an output crosspoint in capture mode
    // (drives nothing); channel 2 captures from its input and drives it.
    card.statuses[KDR7_CHANNEL1] = ScriptedCard::Running(KDR7CROSSPOINT_CHANNEL1, 0, 3, 0);
    // The mode and the kind of crosspoint have to agree: an input crosspoint with capture, or an
    // output one with display. This channel mixes them, so it must not be named although it comes
    // first and uses the same audio system.
    card.modes[KDR7_CHANNEL1] = KDR7_MODE_CAPTURE;
    card.statuses[KDR7_CHANNEL2] = ScriptedCard::Running(KDR7CROSSPOINT_INPUT2, 0, 3, 0);
    card.modes[KDR7_CHANNEL2] = KDR7_MODE_CAPTURE;
    // Audio system 2: channel 3 plays out.
    card.statuses[KDR7_CHANNEL3] = ScriptedCard::Running(KDR7CROSSPOINT_CHANNEL3, 0, 3, 1);
    card.modes[KDR7_CHANNEL3] = KDR7_MODE_DISPLAY;
    std::ostringstream os;
    CKDR7SupportLogger(card, KDR7_SUPPORTLOG_AUDIO).FetchAudioLog(os);
    const std::string text = os.str();

    const size_t first = text.find("\t   Audio system:\t" + KDR7AudioSystemToString(KDR7_AUDIOSYSTEM_1, true) + "\n");
    const size_t second = text.find("\t   Audio system:\t" + KDR7AudioSystemToString(KDR7AudioSystem(1), true) + "\n");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    // Cut into one block per audio system, so a channel named under the wrong system is not
    // mistaken for a match.
    const std::string one = text.substr(first, second - first);
    const std::string two = text.substr(second);
    EXPECT_NE(one.find("\t  VireRoroveruz:\t" + KDR7ChannelToString(KDR7_CHANNEL2, true) + "\n"), std::string::npos)
        << one;
    EXPECT_NE(one.find("\t\t  Direction:\t" + KDR7ModeToString(KDR7_MODE_CAPTURE, true) + "\n"), std::string::npos);
    // A capturing system shows its write head, a playing one its read head.
    EXPECT_NE(one.find("Write Head Position:\t["), std::string::npos);
    EXPECT_NE(one.find("   Channels Present:\t"), std::string::npos);
    EXPECT_NE(two.find("\t  VireRoroveruz:\t" + KDR7ChannelToString(KDR7_CHANNEL3, true) + "\n"), std::string::npos)
        << two;
    EXPECT_NE(two.find(" Read Head Position:\t["), std::string::npos);
    // Two systems have a driving channel, so two blocks are written; the others the card may have
    // are left out.
    EXPECT_EQ(Count(text, "Audio system:"), 2u);
}

// ---------------------------------------------------------------------------
// Frame-memory dump and log file names

TEST(SupportLoggerFiles, FileNameSafeText)
{
    // Letters, digits, '-' and '_' stay, while slashes, dots, blanks and colons are dropped. A
    // name with "../" in it therefore cannot lead to another folder.
    EXPECT_EQ(CKDR7SupportLogger::FileNameSafe("A/../b c:1-2_3"), "Abc1-2_3");
    EXPECT_EQ(CKDR7SupportLogger::FileNameSafe("../../etc/passwd"), "etcpasswd");
    EXPECT_EQ(CKDR7SupportLogger::FileNameSafe("1A2B"), "1A2B");
}

TEST_F(SupportLogger, LogFileNameFromHomeReferenceAndTime)
{
    CKDR7Card card(0, "");
    const char* old = std::getenv("HOME");
    // Copied before setenv, which may invalidate the pointer; old is used afterwards just to tell
    // whether there was a value.
    const std::string saved = old ? old : "";
    ::setenv("HOME", dir.c_str(), 1);
    // The name holds the time in seconds. Taking the clock before and after the call gives the
    // range it must lie in, even when a second passes in between.
    const std::time_t before = std::time(nullptr);
    const std::string name = CKDR7SupportLogger::InventLogFilePathAndName(card, "p", "log");
    const std::time_t after = std::time(nullptr);
    if (old)
        ::setenv("HOME", saved.c_str(), 1);
    const std::string ref = CKDR7SupportLogger::FileNameSafe(CKDR7DeviceScanner::GetDeviceRefName(card));
    ASSERT_FALSE(ref.empty());
    const std::string head = dir + "/p_" + ref + "_";
    ASSERT_EQ(name.rfind(head, 0), 0u) << name;
    ASSERT_EQ(name.substr(name.size() - 4), ".log");
    // Whatever stands between the head and ".log", four characters long, must be the number; stoll
    // throws if it does not start with one.
    const long long stamp = std::stoll(name.substr(head.size(), name.size() - 4 - head.size()));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
}

TEST_F(SupportLogger, DumpRefusesWhatItCannotDo)
{
    ScriptedCard card;
    std::ostringstream messages;
    EXPECT_FALSE(CKDR7SupportLogger::DumpDeviceSDRAM(card, "", messages));
    // An empty path is refused without a message, unlike the failures that follow.
    EXPECT_EQ(messages.str(), "");

    // An invalid frame size never divides.
    card.scriptedFrameSize = true;
    card.frameSize = KDR7_FRAMESIZE_INVALID;
    const std::string path = dir + "/dump.bin";
    EXPECT_FALSE(CKDR7SupportLogger::DumpDeviceSDRAM(card, path, messages));
    EXPECT_NE(messages.str().find("no valid frame size"), std::string::npos);
    struct stat info;
    // The frame size is checked before a file is created, so the path must not exist.
    EXPECT_NE(::stat(path.c_str(), &info), 0);

    // A target that cannot be put in place (a directory) leaves nothing behind.
    card.frameSize = KDR7_FRAMESIZE_32MB;
    // The target path "inside" is itself a directory, and a file cannot be moved over a directory.
    // The dump gets as far as putting its result in place and fails there.
    const std::string blocked = dir + "/blocked";
    ASSERT_EQ(::mkdir(blocked.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((blocked + "/inside").c_str(), 0700), 0);
    // The stream is emptied before each attempt, so a message found below comes from that attempt.
    messages.str("");
    EXPECT_FALSE(CKDR7SupportLogger::DumpDeviceSDRAM(card, blocked + "/inside", messages));
    EXPECT_NE(messages.str().find("## ERROR: Unable to replace '" + blocked + "/inside'"), std::string::npos)
        << messages.str();
    // The folder holds just the directory made above, so the unfinished dump was removed after the
    // failure.
    EXPECT_EQ(EntriesOf(blocked), std::vector<std::string>{"inside"});
    // A missing folder: nothing can be opened.
    messages.str("");
    EXPECT_FALSE(CKDR7SupportLogger::DumpDeviceSDRAM(card, dir + "/absent/dump.bin", messages));
    EXPECT_EQ(messages.str(), "## ERROR: Unable to open '" + dir + "/absent/dump.bin' for writing\n");

    // A closed card.
    CKDR7Card closed(7, "");
    EXPECT_FALSE(CKDR7SupportLogger::DumpDeviceSDRAM(closed, dir + "/other.bin", messages));
}

TEST_F(SupportLogger, DumpWritesEveryFrameAtItsPlaceWithAGapForAFailedRead)
{
    // The model with the least frame memory, 32 MiB frames: four frames.
    KDR7DeviceID small = KDR7DeviceID(0);
    // Rows count from 1. The size looked for is 0x8000000, which is 128 MiB, and 128 / 32 gives
    // the four frames. Several models may match; the last one is taken.
    for (unsigned row = 1; row <= kKDR7NumDeviceModels; ++row) {
        const KDR7DeviceID id = KDR7DeviceModelAtRow(row);
        if (id != DEVICE_ID_NOTFOUND && KDR7DeviceGetActiveMemorySize(id) == 0x8000000)
            small = id;
    }
    ASSERT_NE(small, KDR7DeviceID(0));
    ScriptedCard card;
    card.model = small;
    card.scriptedFrameSize = true;
    card.frameSize = KDR7_FRAMESIZE_32MB;
    // A frame in the middle fails, which shows that the dump goes on to frame 3 after it.
    card.failingFrame = 2;
    const uint32_t frameBytes = 32u << 20;
    const std::string path = dir + "/dump.bin";
    std::ostringstream messages;
    // One failed frame makes the result false, yet the file is still put in place and is checked
    // below.
    EXPECT_FALSE(CKDR7SupportLogger::DumpDeviceSDRAM(card, path, messages));  // one frame failed
    EXPECT_NE(messages.str().find("## ERROR: DMARead failed for 1 32MB frame(s): "), std::string::npos)
        << messages.str();
    EXPECT_NE(messages.str().find("## NOTE: 3 x 32MB frames from device '"), std::string::npos) << messages.str();

    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The failed frame takes up its full space, so frame n starts at n x 32 MiB whatever happened
    // before it.
    EXPECT_EQ(uint64_t(info.st_size), 4ull * frameBytes);
    // Only the owner may read or write the dump.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream in(path, std::ios::binary);
    for (uint32_t n = 0; n < 4; ++n) {
        char head[16];
        // Widened before the multiplication, so the offset is not computed in 32 bits.
        in.seekg(std::streamoff(n) * frameBytes);
        ASSERT_TRUE(in.read(head, sizeof head));
        // The gap of frame 2 starts 64 MiB into the file with a 16-byte marker. The other frames
        // start with their own index, as ScriptedCard::DMAReadFrame wrote it.
        if (n == 2) {
            EXPECT_EQ(std::string(head, 16), std::string(CKDR7SupportLogger::kDumpGapMarker, 16));
        } else {
            uint32_t index = 0xFFFFFFFF;
            std::memcpy(&index, head, sizeof index);
            EXPECT_EQ(index, n);
        }
    }
}

TEST_F(SupportLogger, DumpReplacesAnExistingFileOrLinkWithoutFollowingIt)
{
    // The model with the least frame memory, 32 MiB frames: four frames.
    KDR7DeviceID small = KDR7DeviceID(0);
    for (unsigned row = 1; row <= kKDR7NumDeviceModels; ++row) {
        const KDR7DeviceID id = KDR7DeviceModelAtRow(row);
        if (id != DEVICE_ID_NOTFOUND && KDR7DeviceGetActiveMemorySize(id) == 0x8000000)
            small = id;
    }
    ASSERT_NE(small, KDR7DeviceID(0));
    ScriptedCard card;
    card.model = small;
    card.scriptedFrameSize = true;
    card.frameSize = KDR7_FRAMESIZE_32MB;
    const uint64_t dumpBytes = 4ull * (32u << 20);
    // Stands apart from the folder that takes the dump, so a write that followed a link would show
    // up here.
    const std::string outside = dir + "/outside";
    ASSERT_EQ(::mkdir(outside.c_str(), 0700), 0);
    const std::string victim = outside + "/victim";
    {
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // cases start.
        std::ofstream(victim) << "victim";
    }

    struct Case {
        const char* what;
        // Puts something at the dump's path before the dump is made. A fatal assertion inside
        // leaves just this function; the test itself runs on.
        std::function<void(const std::string&)> prepare;
    };
    // The dangling link would let a write that follows it create "absent" in the outside folder,
    // which is why that folder's entries are compared below.
    const std::vector<Case> cases = {
        {"existing file", [](const std::string& path) { std::ofstream(path) << "old dump"; }},
        {"link to a file", [&](const std::string& path) { ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0); }},
        {"dangling link",
         [&](const std::string& path) { ASSERT_EQ(::symlink((outside + "/absent").c_str(), path.c_str()), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string place = dir + "/place";
        ASSERT_EQ(::mkdir(place.c_str(), 0700), 0);
        const std::string path = place + "/dump.bin";
        c.prepare(path);
        std::ostringstream messages;
        EXPECT_TRUE(CKDR7SupportLogger::DumpDeviceSDRAM(card, path, messages)) << messages.str();
        EXPECT_NE(messages.str().find("## NOTE: 4 x 32MB frames from device '"), std::string::npos) << messages.str();
        struct stat info;
        // lstat looks at the name itself. With stat, a link still in place would be followed and
        // could pass for a regular file.
        ASSERT_EQ(::lstat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(uint64_t(info.st_size), dumpBytes);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        // Nothing else is left beside it, and what a link pointed at is untouched.
        EXPECT_EQ(EntriesOf(place), std::vector<std::string>{"dump.bin"});
        EXPECT_EQ(ReadWhole(victim), "victim");
        EXPECT_EQ(EntriesOf(outside), std::vector<std::string>{"victim"});
        // Removes the 128 MiB dump and frees the name, so that mkdir succeeds for the next case.
        ASSERT_EQ(std::system(("rm -rf '" + place + "'").c_str()), 0);
    }
}
