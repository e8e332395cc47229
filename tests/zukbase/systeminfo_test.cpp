/*
 * Tests how ZUKSystemInfo gathers facts about the machine and how it lays them out as text. The
 * layout tests build label and value lists by hand. The scan tests pass in an environment whose
 * runner stands in for the shell, so the parsers see fixed command output; the scan itself runs in
 * the constructor and again on Rescan. Values are then read back by tag, as pairs or as formatted
 * text.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "system/zukdebugcapture.h"
#include "system/zuksysteminfo.h"

namespace {

// Answers each command from a table; unknown commands give empty output.
struct FakeShell {
    std::map<std::string, std::string> answers;
    // Commands in the order they were run; an empty list proves that a scan ran none.
    std::vector<std::string> seen;
    // When set, each command is still recorded but answers ZUK_STATUS_FAIL with empty output, as
    // if the shell could not be started.
    bool cannotStart = false;

    // The default root is meant not to exist, which keeps files of the real machine out of the
    // result.
    ZUKSystemInfoEnvironment Environment(const std::string& root = "/nonexistent-root")
    {
        ZUKSystemInfoEnvironment env;
        env.fileRoot = root;
        env.runner = [this](const std::string& command, std::string& output) {
            seen.push_back(command);
            output.clear();
            if (cannotStart)
                return ZUK_STATUS_FAIL;
            auto it = answers.find(command);
            if (it != answers.end())
                output = it->second;
            return ZUK_STATUS_SUCCESS;
        };
        return env;
    }
};

// Answers are looked up by the whole command text, so this and the other keys must match what the
// scan runs byte for byte, spaces included.
const std::string kGpuCommand = "lspci -vmm | grep VGA -A 4";

std::string Procfs(const std::string& file, const std::string& key)
{
    // The \n is turned into a real line feed by C++, so the shell sees a line break between the
    // quotes, not a backslash and an n.
    return "cat /proc/" + file + " | grep '" + key + "' | head -n 1 | cut -d ':' -f 2 | xargs | tr -d '\n' | tr -s ' '";
}

// Drops the status of GetValue; tests that expect a lookup to fail call GetValue themselves.
std::string Value(const ZUKSystemInfo& info, ZUKSystemInfoTag tag)
{
    std::string v;
    info.GetValue(tag, v);
    return v;
}

}  // namespace

TEST(ZUKSystemInfoLayout, HeadingsColonsAndPadding)
{
    ZUKSystemInfoList list;
    ZUKSystemInfo::append(list, "HOST INFO", "");
    ZUKSystemInfo::append(list, "CPU Type", "X");
    ZUKSystemInfo::append(list, "DEVICE", "");
    ZUKSystemInfo::append(list, "Serial", "123");
    // The column is the longest label plus its colon, "HOST INFO:" at 10, plus the gutter of 3, so
    // values start after 13 characters. The later heading gets an empty line before it and no
    // colon, but is padded to the same width.
    EXPECT_EQ(ZUKSystemInfo::ToString(list, 0, 3),
              "HOST INFO:   \n"
              "CPU Type:    X\n"
              "\n"
              "DEVICE       \n"
              "Serial:      123\n");
}

TEST(ZUKSystemInfoLayout, LineBreaksAndWrapping)
{
    ZUKSystemInfoList list;
    ZUKSystemInfo::append(list, "Key", "a\r\nb\rc");
    // "\r\n" counts as one break and a lone "\r" as another. Continuation lines are indented to
    // the value column, here 4 for "Key:" plus a gutter of 2.
    EXPECT_EQ(ZUKSystemInfo::ToString(list, 0, 2), "Key:  a\n      b\n      c\n");
    list.clear();
    ZUKSystemInfo::append(list, "K", std::string(25, 'v'));
    // At a width of 10, 25 characters split into 10, 10 and 5. The width counts the value alone,
    // not the label or the gutter.
    EXPECT_EQ(ZUKSystemInfo::ToString(list, 10, 1),
              "K: vvvvvvvvvv\n   vvvvvvvvvv\n   vvvvv\n");
    list.clear();
    ZUKSystemInfo::append(list, "K", "ab\n");  // final line feed: a final empty line
    EXPECT_EQ(ZUKSystemInfo::ToString(list, 0, 1), "K: ab\n   \n");
}

TEST(ZUKSystemInfoLayout, StreamForms)
{
    ZUKSystemInfoList list;
    ZUKSystemInfo::append(list, " CPU Type: ", "X");
    ZUKSystemInfo::append(list, "", "ignored");
    ZUKSystemInfo::append(list, "Serial", "1 2");
    std::ostringstream os;
    os << list;
    // The stream form trims the label, drops its colon and turns inner spaces into underscores,
    // while the value keeps its spaces. An entry with an empty label loses its value but still
    // takes its place between the commas.
    EXPECT_EQ(os.str(), "CPU_Type=X, , Serial=1 2");
}

TEST(ZUKSystemInfoScan, FullScanThroughInjectedRunner)
{
    FakeShell shell;
    shell.answers["uname -m | tr -d '\n'"] = "x86_64";
    shell.answers["lsb_release -d -s 2>/dev/null"] = "\"Debian GNU/Linux 12 (bookworm)\"\n";
    shell.answers["lsb_release -r -s 2>/dev/null"] = "12\n";
    shell.answers["uname -v | tr -d '\n'"] = "#1 SMP Debian";
    shell.answers["uname -r | tr -d '\n'"] = "6.1.0-18-amd64";
    shell.answers[Procfs("cpuinfo", "model name")] = "Intel(R) Xeon(R) CPU";
    shell.answers[Procfs("meminfo", "MemTotal")] = "4194304 kB";
    shell.answers[Procfs("meminfo", "MemFree")] = "1000000 kB";
    shell.answers["date -d \"`cut -f1 -d. /proc/uptime` seconds ago\" \"+%Y-%m-%d %H:%M:%S\""] =
        "2026-01-02 03:04:05\n";
    // Two adapters, parted by the "--" that grep prints between groups of matches. The first has
    // subsystem names, which win over Vendor and Device; the second has none and falls back to
    // those. Its device name also holds a colon, so the line may be split at the first colon only.
    shell.answers[kGpuCommand] =
        "Slot:\t00:02.0\nClass:\tVGA compatible controller\nVendor:\tVendorA\nDevice:\tDeviceA\n"
        "SVendor:\tSubVendorA\nSDevice:\tSubDeviceA\n--\nSlot:\t01:00.0\nClass:\tVGA compatible controller\n"
        "Vendor:\tVendorB\nDevice:\tDeviceB: rev 2\n";
    // Must come before the constructor, which reads HOME during its scan.
    setenv("HOME", "/home/op", 1);
    ZUKSystemInfo info(ZUK_SystemInfoMemoryUnit_Megabytes, ZUK_SystemInfoSection_All, shell.Environment());

    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_System_Model), "x86_64");
    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_System_BootTime), "2026-01-02 03:04:05");
    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_OS_ProductName), "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_OS_Version), "12");
    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_OS_KernelVersion), "6.1.0-18-amd64");
    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_CPU_Type), "Intel(R) Xeon(R) CPU");
    // The core count comes from the machine the test runs on, not from the answer table, so it is
    // compared with sysconf.
    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_CPU_NumCores), std::to_string(sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_Memory_Total), "4096 MB");
    // Each figure is cut to whole megabytes on its own: 4194304 - 1000000 = 3194304 kB, divided by
    // 1024, is 3119, and the free 1000000 kB become 976. Their sum is 4095, one less than the
    // total; subtracting the rounded figures would give 3120.
    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_Memory_Used), "3119 MB");
    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_Memory_Free), "976 MB");
    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_GPU_Type), "SubVendorA SubDeviceA, VendorB DeviceB: rev 2");
    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_Path_UserHome), "/home/op");
    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_Path_UserPersistenceStore), "/home/op/.zuk/config/");
    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_Path_Applications), "/opt/zuk/bin/");
    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_Path_Utilities), "/opt/zuk/bin/");
    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_Path_Firmware), "/opt/zuk/firmware/");
    std::string bios;
    EXPECT_EQ(info.GetValue(ZUK_SystemInfoTag_System_Bios, bios), ZUK_STATUS_FAIL);

    ZUKSystemInfoList pairs;
    ASSERT_EQ(info.GetLabelValuePairs(pairs, true), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(pairs.size(), 19u);  // never "System BIOS"
    for (const auto& p : pairs)
        EXPECT_NE(p.first, "System BIOS");

    const std::string text = info.ToString(0, 3);
    // Longest label "System Persistence Store Path" (29) + 1 = 30, gutter 3.
    EXPECT_EQ(text.substr(0, text.find('\n')), "HOST INFO:" + std::string(20, ' ') + "   ");
    EXPECT_NE(text.find("\nMemory Total:" + std::string(17, ' ') + "   4096 MB\n"), std::string::npos);
    std::string viaMember;
    info.ToString(viaMember);
    // Calling ToString with just the string, and streaming the object, must match a width of 0 and
    // a gutter of 3.
    EXPECT_EQ(viaMember, text);
    std::ostringstream os;
    os << info;
    EXPECT_EQ(os.str(), text);
}

TEST(ZUKSystemInfoScan, OsReleaseFallbackUnderAFileRoot)
{
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/zuksysrootXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string root = tmpl;
    ASSERT_EQ(system(("mkdir -p '" + root + "/etc'").c_str()), 0);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the scan reads it.
    std::ofstream(root + "/etc/os-release") << "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION_ID=\"12\"\n";

    // The real shell, with lsb_release answered empty: the file under the root
    // is read by the fall-back commands.
    ZUKSystemInfoEnvironment env;
    env.fileRoot = root;
    env.runner = [](const std::string& command, std::string& output) {
        // Matches both lsb_release commands, for the description and for the release, so name and
        // version both have to come from the file.
        if (command.rfind("lsb_release", 0) == 0) {
            output.clear();
            return ZUK_STATUS_SUCCESS;
        }
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return ZUK_STATUS_FAIL;
        char buf[256];
        output.clear();
        while (fgets(buf, sizeof buf, pipe))
            output += buf;
        pclose(pipe);
        return ZUK_STATUS_SUCCESS;
    };
    ZUKSystemInfo info(ZUK_SystemInfoMemoryUnit_Gigabytes, ZUK_SystemInfoSection_OS, env);
    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_OS_ProductName), "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_OS_Version), "12");
    system(("rm -rf '" + root + "'").c_str());
}

TEST(ZUKSystemInfoScan, CommandThatCannotStartNeverThrows)
{
    // Created before the object under test, because the constructor's scan already logs the
    // failure.
    ZUKDebugCapture capture;
    FakeShell shell;
    shell.cannotStart = true;
    ZUKSystemInfo info(ZUK_SystemInfoMemoryUnit_Bytes, ZUK_SystemInfoSection_All, shell.Environment());
    // The failure reaches the log, group 0 at the error severity.
    bool logged = false;
    for (const ZUKDebugCapture::Message& m : capture.Messages())
        logged = logged || (m.group == 0 && m.severity == 3 && m.text.find("popen() failed!") != std::string::npos);
    EXPECT_TRUE(logged);
    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_System_Model), "");
    // Memory lines that cannot be read count as zero and still get a unit, while a text value such
    // as the model stays empty.
    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_Memory_Total), "0 B");
    EXPECT_EQ(info.Rescan(ZUK_SystemInfoSection_CPU), ZUK_STATUS_FAIL);
    EXPECT_EQ(info.Rescan(ZUK_SystemInfoSection_Path), ZUK_STATUS_SUCCESS);  // runs no command

    // A runner that throws is contained as well.
    ZUKSystemInfoEnvironment throwing;
    // The return type must be spelled out: a body that only throws is deduced as void, which the
    // runner's function type does not accept.
    throwing.runner = [](const std::string&, std::string&) -> ZUKStatus { throw std::runtime_error("popen() failed!"); };
    ZUKSystemInfo other(ZUK_SystemInfoMemoryUnit_Bytes, ZUK_SystemInfoSection_All, throwing);
    EXPECT_EQ(other.Rescan(ZUK_SystemInfoSection_GPU), ZUK_STATUS_FAIL);
}

TEST(ZUKSystemInfoScan, SectionsAndHomeHandling)
{
    FakeShell shell;
    const char* savedHome = getenv("HOME");
    // Copied into a string because the pointer from getenv may no longer be valid once the
    // environment is changed.
    const std::string saved = savedHome ? savedHome : "";
    unsetenv("HOME");
    ZUKSystemInfo info(ZUK_SystemInfoMemoryUnit_Megabytes, ZUK_SystemInfoSection_Path, shell.Environment());
    EXPECT_TRUE(shell.seen.empty());  // the path section runs no command
    std::string v;
    EXPECT_EQ(info.GetValue(ZUK_SystemInfoTag_Path_UserHome, v), ZUK_STATUS_FAIL);
    EXPECT_EQ(info.GetValue(ZUK_SystemInfoTag_Path_UserPersistenceStore, v), ZUK_STATUS_FAIL);
    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_Path_SystemPersistenceStore), "/opt/zuk/config/");
    // A mask that selects no section is an error, not an empty success.
    EXPECT_EQ(info.Rescan(0), ZUK_STATUS_FAIL);
    std::string label;
    // Labels do not depend on the scan: the GPU section was not requested, yet its label is known.
    EXPECT_EQ(info.GetLabel(ZUK_SystemInfoTag_GPU_Type, label), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(label, "GPU Type");
    ZUKSystemInfoList pairs{{"kept", "x"}};
    // With false the pairs already in the list are kept and the new ones go behind them. The two
    // paths under HOME have no value and are left out.
    EXPECT_EQ(info.GetLabelValuePairs(pairs, false), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(pairs.front().first, "kept");
    EXPECT_EQ(pairs.size(), 5u);  // kept + tags 16..19
    if (savedHome)
        setenv("HOME", saved.c_str(), 1);
}

TEST(ZUKSystemInfoScan, GpuRecordsMergeUntilTwoEntries)
{
    FakeShell shell;
    // A record of only one kept key before "--" stays and merges with what follows.
    shell.answers[kGpuCommand] = "Class:\tVGA\nVendor:\tV1\n--\nDevice:\tD1\n\nClass:\tVGA\nVendor:\tOnly\n";
    ZUKSystemInfo info(ZUK_SystemInfoMemoryUnit_Megabytes, ZUK_SystemInfoSection_GPU, shell.Environment());
    // The empty line closes the merged record, since it now holds two entries. The last one has
    // just a vendor when the output ends, so it adds nothing to the result.
    EXPECT_EQ(Value(info, ZUK_SystemInfoTag_GPU_Type), "V1 D1");
}
