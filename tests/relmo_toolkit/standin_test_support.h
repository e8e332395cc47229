// Helpers of the tests that drive the stand-in NDI runtime: its environment,
// bounded waits and the ndi-tool program.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "zukwait.h"

namespace standintest {

// Points the binding at the stand-in and the stand-in at the given folders
// (call before the binding's first use).
inline void useStandin(const std::string& runtimeDir, const std::string& traceFile, const std::string& configDir,
                       const char* host)
{
    ::setenv("NDI_RUNTIME_DIR_V5", NDI_STANDIN_LIB_DIR, 1);
    ::setenv("NDI_STANDIN_DIR", runtimeDir.c_str(), 1);
    ::setenv("NDI_STANDIN_TRACE", traceFile.c_str(), 1);
    ::setenv("NDI_STANDIN_CONFIG_DIR", configDir.c_str(), 1);
    ::setenv("NDI_STANDIN_HOST", host, 1);
    ::unsetenv("NDI_STANDIN_FAULT");
}

// Polls every 5 ms until the predicate holds or the time is up.
template <typename Predicate>
bool waitFor(Predicate predicate, int timeoutMs = 5000)
{
    return zuktest::waitFor(predicate, timeoutMs, 5);
}

// Starts ndi-tool with the arguments; its standard output (and, when given,
// its error output) goes to the file, else to /dev/null.
inline pid_t spawnTool(const std::vector<std::string>& args, const std::string& outputFile = std::string())
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::string tool = NDI_TOOL_PATH;
        std::vector<std::string> copy = args;
        std::vector<char*> argv {&tool[0]};
        for (auto& a : copy)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        const int fd = outputFile.empty() ? ::open("/dev/null", O_WRONLY)
                                          : ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDOUT_FILENO);
        if (!outputFile.empty())
            ::dup2(fd, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

} // namespace standintest
