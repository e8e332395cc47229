// Runs with CAPTIONLOG=0x000000000000000A set in its environment (its own
// CTest entry, zukcc_captionlog_env_tests, sets it): without it the test
// fails under CTest and CI, and skips, saying so, in a direct run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kdr7captionlogconfig.h"
#include "zukrequire.h"

TEST(CaptionLogEnvironment, DefaultMaskComesFromCaptionLog) {
  const char* value = std::getenv("CAPTIONLOG");
  ZUK_TEST_REQUIRE(value && std::string(value) == "0x000000000000000A",
                   "CAPTIONLOG=0x000000000000000A is not set (the test runner sets it)");
  EXPECT_EQ(0xAu, GetDefaultCaptionLogMask());
  CKDR7CaptionLogConfig object;
  EXPECT_TRUE(object.TestLogMask(2, false));
  EXPECT_FALSE(object.TestLogMask(6, true));
  EXPECT_TRUE(object.TestLogMask(0xA, true));
}
