#pragma once

// Crash log: a plain-text record of a fatal signal or an uncaught exception
// (time, machine, reason and call stack), one file per crash named
// "<dir>/<root>_<local time>.log".
//
// Everything is prepared in advance by setup_crashlog_path(); the writers only
// use async-signal-safe calls (time, open, write, backtrace_symbols_fd, close)
// on that prepared storage, so a crash inside the allocator cannot hang the
// process. Without preparation, or when the directory cannot be created, the
// record goes to standard error. The writers return to their caller, which
// ends the process (quick_exit / _exit).

#include <QString>

#include <cstdio>
#include <string>

extern char zuk_crashlog_path[4096];
extern char zuk_crash_timestamp[256];
extern QString zuk_sys_info;

namespace zuk {

void setup_crashlog_path(const std::string& directory, const std::string& rootName);
void setup_crashlog_path(const QString& directory, const QString& rootName);
const char* get_crashlog_path();

void write_crashlog_signal(int signalNumber);
void write_crashlog_exception();

// Call stacks of the calling thread with demangled names; for ordinary
// (non-signal) diagnostics.
void stacktrace(FILE* stream, unsigned maxFrames);
void stacktrace(char* buffer, int bufferSize, unsigned maxFrames);

// Name of a Linux signal number ("SIGSEGV"), "unknown" for others.
const char* _signal_text(int signalNumber);

} // namespace zuk
