// What a test needs from the test runner: the simulated cards, the stand-in
// NDI runtime, a variable set in its environment. Where the runner is known
// to provide them (under CTest, scripts/test and CI) a missing one fails the
// test; a direct run of a test program outside CTest may lack them and then
// skips, saying what is missing and why it only skips.
//
//   ZUK_TEST_REQUIRE(KDR7SimGetTestAPI() != nullptr, zuktest::kNoSimulatedCards);
//
// The rule lives here alone: CTest runs every registered test with
// ZUK_TEST_STRICT=1 (zuk_isolate_test in cmake/ZukHelpers.cmake),
// scripts/test exports it, and CI sets CI=true.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace zuktest {

inline const char* const kNoSimulatedCards =
    "the simulated cards could not be loaded (ZUK_KDR7_SIMULATOR_LIBRARY, ZUK_KDR7_SIMULATOR)";
inline const char* const kNoNdiRuntime = "the stand-in NDI runtime could not be loaded (NDI_RUNTIME_DIR_V5)";

// True when what a test needs must be there: a missing piece is a failure.
inline bool MustNotSkip()
{
    const auto set = [](const char* name, const char* value) {
        const char* v = std::getenv(name);
        return v && std::strcmp(v, value) == 0;
    };
    return set("ZUK_TEST_STRICT", "1") || set("CI", "true") || set("CI", "1");
}

inline std::string FailText(const char* what)
{
    return std::string(what) + " - under CTest, scripts/test and CI this fails the test instead of skipping it";
}

inline std::string SkipText(const char* what)
{
    return std::string(what) +
           " - skipped: a direct run outside CTest (ZUK_TEST_STRICT=1 or CI=true makes it a failure)";
}

}  // namespace zuktest

// Returns from the calling test function (or SetUp) when `condition` is
// false: with a failure where the runner must provide it, else with a skip.
#define ZUK_TEST_REQUIRE(condition, what)                          \
    do {                                                           \
        if (!(condition)) {                                        \
            if (::zuktest::MustNotSkip())                          \
                GTEST_FAIL() << ::zuktest::FailText(what);         \
            else                                                   \
                GTEST_SKIP() << ::zuktest::SkipText(what);         \
        }                                                          \
    } while (0)
