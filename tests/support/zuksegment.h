// The debug-log segment of a program a test starts: named after the test's
// own ("<ZUK_DEBUG_SHM_NAME>-<what>"), so that it carries the run's tag and
// the test program removes it when it ends (privatesegment.cpp), whatever
// becomes of the program.
#pragma once

#include <cstdlib>
#include <string>

namespace zuktest {

inline std::string ChildSegmentName(const std::string& what)
{
    const char* own = std::getenv("ZUK_DEBUG_SHM_NAME");
    const std::string base = own && *own && std::string(own) != "zuk-shm-debug" ? own : "zuk-shm-debug-test";
    return base + "-" + what;
}

}  // namespace zuktest
