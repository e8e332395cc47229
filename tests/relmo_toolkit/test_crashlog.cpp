// Crash records written from a forked child that dies of a signal or of an
// uncaught exception.
#include "crashlog.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <vector>

using testsupport::runInChild;

namespace {

// Scans the directory once for an entry that starts with the prefix and ends in ".log", and
// returns its full path. With several matches the last one readdir yields wins, in no defined
// order, so a caller needs a fresh directory. The result is empty if nothing matches or the
// directory cannot be opened.
std::string onlyLogIn(const std::string& dir, const std::string& prefix)
{
    std::string found;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            // The size check comes first because size() - 4 is unsigned and would wrap for a
            // shorter name.
            if (name.rfind(prefix, 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".log") == 0)
                found = dir + "/" + name;
        }
        ::closedir(d);
    }
    return found;
}

// Ends the child with _exit, which skips atexit handlers and static destructors of the forked test
// process. Status 1 tells the parent that the record call returned.
void onFatalSignal(int signal)
{
    zuk::write_crashlog_signal(signal);
    ::_exit(1);
}

// A terminate handler must not return. While it runs, the exception that escaped is still the
// current one, so the record can name it.
void onTerminate()
{
    zuk::write_crashlog_exception();
    ::_exit(1);
}

TEST(CrashLog, SignalRecordHasTimeMachineReasonAndStack)
{
    const std::string dir = testsupport::makeTempDir("crash") + "/nested/logs";
    // The log path, umask and signal handler are changed in the child, so the test process keeps
    // its own.
    const auto child = runInChild([&] {
        zuk::setup_crashlog_path(QString::fromStdString(dir), QStringLiteral("NDIRelmo"));
        const std::string prefix = zuk::get_crashlog_path();
        if (prefix != dir + "/NDIRelmo_")
            return 3;
        ::umask(0); // the record's mode must not follow a permissive umask
        ::signal(SIGBUS, onFatalSignal);
        ::raise(SIGBUS);
        // Reached if the raised signal did not end the child; 4 keeps that apart from the
        // handler's 1 and the wrong prefix's 3.
        return 4;
    });
    EXPECT_EQ(child.exitCode, 1);
    const std::string file = onlyLogIn(dir, "NDIRelmo_");
    ASSERT_FALSE(file.empty());
    // NDIRelmo_YYYY-MM-DDTHH-MM-SS.log
    EXPECT_EQ(file.size(), dir.size() + 1 + std::strlen("NDIRelmo_2024-05-01T12-30-05.log"));
    struct stat status{};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // With the umask at 0 no bits are masked off, so 0644 has to come from the writer itself. The
    // 07777 mask drops the file type bits.
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    const std::string text = testsupport::readFile(file);
    EXPECT_EQ(text.rfind("crash time: 20", 0), 0u) << text;
    EXPECT_NE(text.find("\nhost name: "), std::string::npos);
    EXPECT_NE(text.find("\ncpu num: "), std::string::npos);
    EXPECT_NE(text.find("crash due to signal: SIGBUS(7)\n\n"), std::string::npos) << text;
    EXPECT_NE(text.find("stack trace:\n0   "), std::string::npos) << text;
}

TEST(CrashLog, ExceptionRecordsTypeAndReason)
{
    // The thrower runs in the child, and the expected text is searched for as one block, line
    // breaks included.
    struct Case
    {
        const char* name;
        std::function<void()> thrower;
        const char* expected;
    };
    // The type is the mangled name: St stands for std and 13 is the length of runtime_error. An
    // int has no what() to report, and a direct std::terminate() has no current exception.
    const Case cases[] = {
        {"runtime_error", [] { throw std::runtime_error("disk on fire"); },
         "crash due to exception:\n  type: St13runtime_error\n  reason: disk on fire\n\n"},
        {"int", [] { throw 42; }, "crash due to unknown exception\n\n"},
        {"none", [] { std::terminate(); }, "crash due to unknown reason\n\n"},
    };
    for (const Case& c : cases) {
        const std::string dir = testsupport::makeTempDir("exc");
        const auto child = runInChild([&] {
            zuk::setup_crashlog_path(dir, std::string("crash"));
            std::set_terminate(onTerminate);
            // Nothing may catch it: escaping a noexcept function terminates.
            [&]() noexcept { c.thrower(); }();
            return 4;
        });
        EXPECT_EQ(child.exitCode, 1) << c.name;
        const std::string text = testsupport::readFile(onlyLogIn(dir, "crash_"));
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.name << "\n" << text;
    }
}

TEST(CrashLog, UnnamedSignalAndNoDirectoryGoToStandardError)
{
    // Standard error is joined to the child's standard output, so that messages written to it
    // arrive in child.out.
    const auto child = runInChild([&] {
        ::dup2(STDOUT_FILENO, STDERR_FILENO);
        // Directories cannot be created under /proc, even by root, so setup fails whoever runs the
        // test.
        zuk::setup_crashlog_path(std::string("/proc/relmo/cannot/create"), std::string("crash"));
        zuk::write_crashlog_signal(16);
        return 0;
    });
    EXPECT_EQ(child.exitCode, 0);
    EXPECT_NE(child.out.find("[err] in zuk_setup_crashlog_path() could not fs::create_directories() for: "
                             "/proc/relmo/cannot/create\n"),
              std::string::npos)
        << child.out;
    EXPECT_NE(child.out.find("crash due to signal: 16\n\n"), std::string::npos) << child.out;
    EXPECT_EQ(child.out.find("log written to"), std::string::npos);
}

TEST(CrashLog, SignalNamesAndBufferStackTrace)
{
    EXPECT_STREQ(zuk::_signal_text(11), "SIGSEGV");
    EXPECT_STREQ(zuk::_signal_text(31), "SIGSYS");
    // 0 and -1 lie below the named signals and 32 just above them, while 16 and 30 are gaps inside
    // the range.
    for (int unnamed : {0, -1, 16, 30, 32})
        EXPECT_STREQ(zuk::_signal_text(unnamed), "unknown");

    char buffer[100];
    buffer[0] = '\0';
    // The filler makes a missing terminator visible: the last byte can be zero afterwards only if
    // the call wrote it.
    std::memset(buffer + 1, 'z', sizeof(buffer) - 1);
    zuk::stacktrace(buffer, 100, 10);
    EXPECT_EQ(buffer[99], '\0');
    EXPECT_LE(std::strlen(buffer), 99u);
    EXPECT_EQ(std::string(buffer).rfind("stack trace:\n", 0), 0u);

    // No frames asked for: the heading, then the stack is reported cut.
    buffer[0] = '\0';
    zuk::stacktrace(buffer, 100, 0);
    EXPECT_STREQ(buffer, "stack trace:\n[truncated]\n");
}

// Calls `then` from `depth` nested frames that the compiler cannot fold.
__attribute__((noinline)) int atDepth(int depth, const std::function<void()>& then)
{
    if (depth == 0) {
        then();
        return 0;
    }
    const int below = atDepth(depth - 1, then);
    // Work left after the recursive call, this barrier and the addition, keeps it from becoming a
    // tail call, so depth 70 really puts 71 frames on the stack.
    asm volatile("" ::: "memory");
    return below + 1;
}

// The numbered frame lines of a stack text and whether it ends in "[truncated]".
struct StackLines
{
    std::vector<int> numbers;
    bool truncated = false;
};

// The text must contain the heading, otherwise substr throws on npos. Whatever precedes the
// heading is skipped, as is the heading line itself.
StackLines stackLines(const std::string& text)
{
    StackLines result;
    std::istringstream in(text.substr(text.find("stack trace:\n")));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        // Assigned anew for each line, so the last line decides; a marker followed by more lines
        // does not count.
        result.truncated = line == "[truncated]";
        // std::stoi stops at the first non-digit, so a line starting "12  " gives 12.
        if (!line.empty() && line[0] >= '0' && line[0] <= '9')
            result.numbers.push_back(std::stoi(line));
    }
    return result;
}

TEST(CrashLog, DeepStackIsCutAfterSixtyTwoFrames)
{
    // 63 captured frames less the hidden one leave 62, numbered 0 to 61.
    std::vector<int> expected(62);
    for (int i = 0; i < 62; ++i)
        expected[size_t(i)] = i;

    // A crash record takes at most 63 frames, the capturing one not shown.
    const auto child = runInChild([&] {
        ::dup2(STDOUT_FILENO, STDERR_FILENO);
        atDepth(70, [] { zuk::write_crashlog_signal(11); });
        return 0;
    });
    EXPECT_EQ(child.exitCode, 0);
    const StackLines record = stackLines(child.out);
    EXPECT_EQ(record.numbers, expected) << child.out;
    EXPECT_TRUE(record.truncated) << child.out;

    // 65536 bytes leave ample room, so that the frame limit and not the buffer size cuts the text.
    std::vector<char> buffer(1 << 16, '\0');
    atDepth(70, [&] { zuk::stacktrace(buffer.data(), int(buffer.size()), 63); });
    const StackLines text = stackLines(buffer.data());
    EXPECT_EQ(text.numbers, expected) << buffer.data();
    EXPECT_TRUE(text.truncated);

    // A shallow stack is shown whole.
    std::fill(buffer.begin(), buffer.end(), '\0');
    // Called straight from the test body, where the stack is expected to stay below the limit of
    // 63.
    zuk::stacktrace(buffer.data(), int(buffer.size()), 63);
    EXPECT_FALSE(stackLines(buffer.data()).truncated) << buffer.data();
}

} // namespace
