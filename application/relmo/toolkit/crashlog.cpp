#include "crashlog.h"

#include "sysstatus.h"
#include "system/zukdebug.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <typeinfo>

char zuk_crashlog_path[4096] = {0};
char zuk_crash_timestamp[256] = {0};
QString zuk_sys_info;

namespace zuk {

namespace {

constexpr unsigned kMaxFrames = 63;

// Prepared storage read by the writers.
char g_prefix[4096] = {0};
char g_sysInfo[4096] = {0};
long g_utcOffsetSeconds = 0;

// ---- async-signal-safe formatting -------------------------------------------

void putText(int fd, const char* text)
{
    size_t length = std::strlen(text);
    while (length > 0) {
        const ssize_t n = ::write(fd, text, length);
        if (n <= 0)
            return;
        text += n;
        length -= size_t(n);
    }
}

// Formats value in decimal into out (at least 24 bytes); returns out.
char* formatDecimal(char* out, long long value)
{
    char digits[24];
    int n = 0;
    unsigned long long v = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                     : static_cast<unsigned long long>(value);
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    int i = 0;
    if (value < 0)
        out[i++] = '-';
    while (n)
        out[i++] = digits[--n];
    out[i] = '\0';
    return out;
}

void putPadded(int fd, const char* text, int width, bool left)
{
    const int length = int(std::strlen(text));
    if (!left)
        for (int i = length; i < width; ++i)
            putText(fd, " ");
    putText(fd, text);
    if (left)
        for (int i = length; i < width; ++i)
            putText(fd, " ");
}

void putPointer(int fd, const void* p)
{
    char text[24] = "0x";
    uintptr_t v = reinterpret_cast<uintptr_t>(p);
    char digits[20];
    int n = 0;
    do {
        digits[n++] = "0123456789abcdef"[v & 0xf];
        v >>= 4;
    } while (v);
    int i = 2;
    while (n)
        text[i++] = digits[--n];
    text[i] = '\0';
    putPadded(fd, text, 18, false);
}

void twoDigits(char* out, int v)
{
    out[0] = char('0' + (v / 10) % 10);
    out[1] = char('0' + v % 10);
}

// Local time of now as "%Y-%m-%dT%H-%M-%S", from the offset prepared at
// set-up (localtime() is not safe in a signal handler).
void formatTimestamp(char* out, size_t size)
{
    const time_t now = ::time(nullptr);
    if (now == time_t(-1) || size < 20) {
        std::strncpy(out, "localtimehere", size - 1);
        out[size - 1] = '\0';
        return;
    }
    long long t = static_cast<long long>(now) + g_utcOffsetSeconds;
    long long days = t / 86400;
    long long rem = t % 86400;
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    // Civil date from days since 1970-01-01.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = unsigned(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long year = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    if (month <= 2)
        ++year;
    char y[24];
    formatDecimal(y, year);
    size_t i = 0;
    for (const char* p = y; *p && i + 1 < size; ++p)
        out[i++] = *p;
    if (i + 16 >= size) {
        std::strncpy(out, "localtimehere", size - 1);
        out[size - 1] = '\0';
        return;
    }
    out[i++] = '-';
    twoDigits(out + i, int(month));
    i += 2;
    out[i++] = '-';
    twoDigits(out + i, int(day));
    i += 2;
    out[i++] = 'T';
    twoDigits(out + i, int(rem / 3600));
    i += 2;
    out[i++] = '-';
    twoDigits(out + i, int((rem / 60) % 60));
    i += 2;
    out[i++] = '-';
    twoDigits(out + i, int(rem % 60));
    i += 2;
    out[i] = '\0';
}

void _write_signal(int fd, int signalNumber)
{
    char number[24];
    formatDecimal(number, signalNumber);
    const char* name = _signal_text(signalNumber);
    putText(fd, "crash due to signal: ");
    if (std::strcmp(name, "unknown") != 0) {
        putText(fd, name);
        putText(fd, "(");
        putText(fd, number);
        putText(fd, ")");
    } else {
        putText(fd, number);
    }
    putText(fd, "\n\n");
}

void _write_exception(int fd)
{
    std::exception_ptr current = std::current_exception();
    if (!current) {
        putText(fd, "crash due to unknown reason\n\n");
        return;
    }
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        putText(fd, "crash due to exception:\n  type: ");
        putText(fd, typeid(e).name());
        putText(fd, "\n  reason: ");
        putText(fd, e.what());
        putText(fd, "\n\n");
    } catch (...) {
        putText(fd, "crash due to unknown exception\n\n");
    }
}

// Frame lines of a crash record come from backtrace_symbols_fd: dladdr and the
// demangler may allocate, which is not safe in a signal handler.
void writeStack(int fd, unsigned maxFrames)
{
    void* frames[kMaxFrames + 1];
    if (maxFrames > kMaxFrames + 1)
        maxFrames = kMaxFrames + 1;
    const int count = ::backtrace(frames, int(maxFrames));
    putText(fd, "stack trace:\n");
    for (int i = 1; i < count; ++i) {
        char number[24];
        putPadded(fd, formatDecimal(number, i - 1), 3, true);
        putText(fd, " ");
        putPointer(fd, frames[i]);
        putText(fd, " ");
        ::backtrace_symbols_fd(&frames[i], 1, fd); // writes the symbol and a line end
    }
    if (count == int(maxFrames))
        putText(fd, "[truncated]\n");
}

// The record is written to a file descriptor, not a C stream: stdio may
// allocate or wait on a lock that the crashing thread already holds.
int g_crashFd = -1;

// Opens the record: the crash file named after the moment of the crash, or
// standard error without preparation. Returns the descriptor to write to.
int _prep_crash_file()
{
    if (g_crashFd == STDERR_FILENO)
        return g_crashFd;
    if (g_crashFd >= 0)
        ::close(g_crashFd);
    g_crashFd = STDERR_FILENO;
    if (g_prefix[0] == '\0')
        return g_crashFd;
    formatTimestamp(zuk_crash_timestamp, sizeof(zuk_crash_timestamp));
    // prefix + timestamp, cut to 4091 characters, then ".log"; built from the
    // prepared prefix, not from the last full name, so a second record gets a
    // name of its own
    size_t i = 0;
    for (const char* p = g_prefix; *p && i < 4091; ++p)
        zuk_crashlog_path[i++] = *p;
    for (const char* p = zuk_crash_timestamp; *p && i < 4091; ++p)
        zuk_crashlog_path[i++] = *p;
    for (const char* p = ".log"; *p; ++p)
        zuk_crashlog_path[i++] = *p;
    zuk_crashlog_path[i] = '\0';
    // Mode fixed at 0644 rather than 0666 less the umask: whatever umask the
    // supervisor hands down, a record is never writable by other users.
    const int file = ::open(zuk_crashlog_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file >= 0) {
        g_crashFd = file;
    } else {
        // A crash file that cannot be opened must not lose the record: it
        // goes to standard error, behind a line that names the file.
        putText(STDERR_FILENO, "[err] could not open the crash log, writing it here instead: ");
        putText(STDERR_FILENO, zuk_crashlog_path);
        putText(STDERR_FILENO, "\n");
    }
    return g_crashFd;
}

// Closes the crash file and names it on standard error.
void _close_crash_file()
{
    if (zuk_crashlog_path[0] == '\0' || g_crashFd < 0 || g_crashFd == STDERR_FILENO)
        return;
    ::close(g_crashFd);
    g_crashFd = -1;
    putText(STDERR_FILENO, "the application has crashed, log written to:\n  ");
    putText(STDERR_FILENO, zuk_crashlog_path);
    putText(STDERR_FILENO, "\n");
}

void _write_crash_header(int fd)
{
    putText(fd, "crash time: ");
    putText(fd, zuk_crash_timestamp);
    putText(fd, "\n");
    if (g_sysInfo[0] != '\0') {
        putText(fd, g_sysInfo);
        putText(fd, "\n");
    }
}

void write_crashlog(int signalNumber, bool exception)
{
    const int fd = _prep_crash_file();
    _write_crash_header(fd);
    if (signalNumber > 0)
        _write_signal(fd, signalNumber);
    if (exception)
        _write_exception(fd);
    writeStack(fd, kMaxFrames);
    _close_crash_file();
}

// Ordinary (not signal-safe) stack text with demangled names.
void internal_st(FILE* stream, char* buffer, unsigned maxFrames, int bufferSize)
{
    if (!stream && (!buffer || bufferSize <= 0))
        return;
    std::string text;
    auto line = [&](const char* piece) {
        if (stream) {
            std::fputs(piece, stream);
            return;
        }
        char cut[256];
        std::snprintf(cut, sizeof(cut), "%.255s", piece);
        const size_t used = std::strlen(buffer);
        const size_t room = size_t(bufferSize) - 1 > used ? size_t(bufferSize) - 1 - used : 0;
        std::strncat(buffer, cut, room);
    };
    std::vector<void*> frames(maxFrames ? maxFrames : 1);
    const int count = maxFrames ? ::backtrace(frames.data(), int(maxFrames)) : 0;
    char** symbols = count > 0 ? ::backtrace_symbols(frames.data(), count) : nullptr;
    size_t nameSize = 256;
    char* name = static_cast<char*>(std::malloc(nameSize));
    char piece[512];
    std::snprintf(piece, sizeof(piece), "%s:\n", "stack trace");
    line(piece);
    for (int i = 1; i < count; ++i) {
        Dl_info info;
        if (::dladdr(frames[i], &info) && info.dli_sname) {
            const char* shown = info.dli_sname;
            int status = -1;
            if (info.dli_sname[0] == '_') {
                char* demangled = abi::__cxa_demangle(info.dli_sname, name, &nameSize, &status);
                if (status == 0 && demangled) {
                    name = demangled;
                    shown = name;
                }
            }
            std::snprintf(piece, sizeof(piece), "%-3d %*p %s + %zd\n", i - 1, 18, frames[i], shown,
                          static_cast<ssize_t>(static_cast<char*>(frames[i]) - static_cast<char*>(info.dli_saddr)));
        } else {
            std::snprintf(piece, sizeof(piece), "%-3d %*p %s\n", i - 1, 18, frames[i],
                          symbols ? symbols[i] : "");
        }
        line(piece);
    }
    std::free(name);
    std::free(symbols);
    if (count == int(maxFrames))
        line("[truncated]\n");
}

} // namespace

const char* _signal_text(int signalNumber)
{
    switch (signalNumber) {
    case 1: return "SIGHUP";
    case 2: return "SIGINT";
    case 3: return "SIGQUIT";
    case 4: return "SIGILL";
    case 5: return "SIGTRAP";
    case 6: return "SIGABRT";
    case 7: return "SIGBUS";
    case 8: return "SIGFPE";
    case 9: return "SIGKILL";
    case 10: return "SIGUSR1";
    case 11: return "SIGSEGV";
    case 12: return "SIGUSR2";
    case 13: return "SIGPIPE";
    case 14: return "SIGALRM";
    case 15: return "SIGTERM";
    case 17: return "SIGCHLD";
    case 18: return "SIGCONT";
    case 19: return "SIGSTOP";
    case 20: return "SIGTSTP";
    case 21: return "SIGTTIN";
    case 22: return "SIGTTOU";
    case 23: return "SIGURG";
    case 24: return "SIGXCPU";
    case 25: return "SIGXFSZ";
    case 26: return "SIGVTALRM";
    case 27: return "SIGPROF";
    case 28: return "SIGWINCH";
    case 29: return "SIGPOLL";
    case 31: return "SIGSYS";
    default: return "unknown";
    }
}

void setup_crashlog_path(const std::string& directory, const std::string& rootName)
{
    namespace fs = std::filesystem;
    g_prefix[0] = '\0';
    zuk_crashlog_path[0] = '\0';
    g_crashFd = -1; // prepared: nothing is open
    std::memset(zuk_crash_timestamp, 0, sizeof(zuk_crash_timestamp));

    // Load the unwinder now: its first use may allocate.
    void* warm[4];
    ::backtrace(warm, 4);

    // Local-time offset used at crash time.
    const time_t now = ::time(nullptr);
    struct tm local;
    if (::localtime_r(&now, &local))
        g_utcOffsetSeconds = local.tm_gmtoff;

    zuk_sys_info = QStringLiteral("host name: %1\nos name: %2\nkernel name: %3\nkernel version: %4\ncpu arch: "
                                  "%5\ncpu num: %6\n")
                       .arg(SysStatus::hostName().toString(), SysStatus::osProductName().toString(),
                            SysStatus::kernelName().toString(), SysStatus::kernelVersion().toString(),
                            SysStatus::cpuArch().toString(), SysStatus::cpuNumCores().toString());
    const QByteArray info = zuk_sys_info.toUtf8();
    std::snprintf(g_sysInfo, sizeof(g_sysInfo), "%s", info.constData());

    std::error_code error;
    const fs::path dir(directory);
    bool usable = !directory.empty();
    if (usable && !fs::exists(fs::status(dir, error))) {
        fs::create_directories(dir, error);
        if (error || !fs::is_directory(dir, error)) {
            std::fprintf(stderr, "[err] in zuk_setup_crashlog_path() could not fs::create_directories() for: %s\n",
                         directory.c_str());
            usable = false;
        }
    }
    // A directory that cannot be made does not stop the start-up: the
    // records then go to standard error instead of being lost.
    if (!usable) {
        if (directory.empty())
            ZUKDebug::Report(ZUK_DebugUnit_Application, ZUK_DebugSeverity_Warning, __FILE__, __LINE__,
                             "zuk_setup_crashlog_path: no crash-log directory, crash logs go to standard error");
        return; // records go to standard error
    }
    fs::path prefix = dir / rootName;
    std::string text = prefix.generic_string() + "_";
    std::snprintf(g_prefix, sizeof(g_prefix), "%s", text.c_str());
    std::snprintf(zuk_crashlog_path, sizeof(zuk_crashlog_path), "%s", g_prefix);
}

void setup_crashlog_path(const QString& directory, const QString& rootName)
{
    setup_crashlog_path(directory.toUtf8().toStdString(), rootName.toUtf8().toStdString());
}

const char* get_crashlog_path()
{
    return zuk_crashlog_path;
}

void write_crashlog_signal(int signalNumber)
{
    write_crashlog(signalNumber, false);
}

void write_crashlog_exception()
{
    write_crashlog(-1, true);
}

void stacktrace(FILE* stream, unsigned maxFrames)
{
    if (stream)
        internal_st(stream, nullptr, maxFrames, 0);
}

void stacktrace(char* buffer, int bufferSize, unsigned maxFrames)
{
    if (!buffer || bufferSize <= 0)
        return;
    buffer[bufferSize - 1] = '\0';
    internal_st(nullptr, buffer, maxFrames, bufferSize);
    buffer[bufferSize - 1] = '\0';
}

} // namespace zuk
