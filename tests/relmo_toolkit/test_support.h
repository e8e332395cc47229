// Helpers shared by the toolkit tests: temporary directories and running a
// function in a forked child with its standard output captured.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// A fresh directory under /tmp, removed with everything in it when the test
// program ends normally (forked children end with _exit and remove nothing).
inline std::string makeTempDir(const char* tag)
{
    static std::vector<std::string>* made = [] {
        auto* list = new std::vector<std::string>();
        std::atexit([] {
            std::error_code ignored;
            for (const std::string& dir : *made)
                std::filesystem::remove_all(dir, ignored);
        });
        return list;
    }();
    std::string pattern = std::string("/tmp/relmo-toolkit-") + tag + "-XXXXXX";
    if (!::mkdtemp(&pattern[0]))
        return std::string();
    made->push_back(pattern);
    return pattern;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline int countOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

struct ChildResult
{
    std::string out;
    int exitCode = -1;
    int signal = 0;
};

// Runs body in a forked child whose standard output is captured; the child
// ends with _exit(body()).
inline ChildResult runInChild(const std::function<int()>& body)
{
    ChildResult result;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return result;
    std::cout.flush();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[1]);
        const int code = body();
        std::cout.flush();
        std::fflush(nullptr);
        ::_exit(code);
    }
    ::close(pipeFds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof(buffer))) > 0)
        result.out.append(buffer, size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

} // namespace testsupport
