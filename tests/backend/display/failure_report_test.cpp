// The device-call checks of the display and sound back ends: a failure is logged once with
// the module and the line of the checking call; a success passes through silently.
#include <gtest/gtest.h>

#include <string>

#include "backend/display/dx_report.h"
#include "backend/sound/sound_report.h"
#include "tests/support/log_capture.h"

namespace {

std::string ExpectedLine(const char* code, const char* module, unsigned line) {
  return std::string("DX Error:  (") + code + "), File " + module + ", Line " + std::to_string(line);
}

TEST(FailureReport, DisplayCheckLogsAFailureWithTheCallersLine) {
  test_support::LogCapture log;
  const unsigned line = __LINE__ + 1;
  const platform::DisplayResult answer = DxCheck(platform::kDisplayNotLocked, "dxtest");
  EXPECT_EQ(answer, platform::kDisplayNotLocked);
  ASSERT_EQ(log.Messages().size(), 1u);
  EXPECT_EQ(log.Messages()[0], ExpectedLine("0x88760a07", "dxtest", line));
}

TEST(FailureReport, SoundCheckLogsAFailureWithTheCallersLine) {
  test_support::LogCapture log;
  const unsigned line = __LINE__ + 1;
  const platform::AudioResult answer = SoundCheck(platform::kAudioAlreadyLocked, "soundtest");
  EXPECT_EQ(answer, platform::kAudioAlreadyLocked);
  ASSERT_EQ(log.Messages().size(), 1u);
  EXPECT_EQ(log.Messages()[0], ExpectedLine("0x8878000a", "soundtest", line));
}

TEST(FailureReport, SuccessesPassThroughWithoutALogLine) {
  test_support::LogCapture log;
  EXPECT_EQ(DxCheck(platform::kDisplayOk, "dxtest"), platform::kDisplayOk);
  EXPECT_EQ(SoundCheck(platform::kAudioOk, "soundtest"), platform::kAudioOk);
  EXPECT_TRUE(log.Messages().empty());
}

}  // namespace
