// Runs with CAPTIONLOG=0x000000000000000A set in its environment.
#include <gtest/gtest.h>

#include <cstdlib>

#include "kdr7captionlogconfig.h"

TEST(CaptionLogEnvironment, DefaultMaskComesFromCaptionLog) {
  const char* value = std::getenv("CAPTIONLOG");
  if (!value || std::string(value) != "0x000000000000000A") GTEST_SKIP() << "CAPTIONLOG not set by the test runner";
  EXPECT_EQ(0xAu, GetDefaultCaptionLogMask());
  CKDR7CaptionLogConfig object;
  EXPECT_TRUE(object.TestLogMask(2, false));
  EXPECT_FALSE(object.TestLogMask(6, true));
  EXPECT_TRUE(object.TestLogMask(0xA, true));
}
