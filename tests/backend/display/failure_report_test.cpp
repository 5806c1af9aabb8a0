// The device-call checks of the display and sound back ends: a failure is logged once, in
// words, with the code, the module and the line of the checking call and what the program
// does about it; a success passes through silently.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "backend/display/dx_report.h"
#include "backend/sound/sound_report.h"
#include "tests/support/log_capture.h"

namespace {

std::string ExpectedLine(const char* meaning, const char* code, const char* module, unsigned line, const char* then) {
  return std::string("DX Error: ") + meaning + " (" + code + "), File " + module + ", Line " + std::to_string(line) +
         ": " + then;
}

TEST(FailureReport, DisplayCheckLogsAFailureWithTheCallersLine) {
  test_support::LogCapture log;
  const unsigned line = __LINE__ + 1;
  const platform::DisplayResult answer = DxCheck(platform::kDisplayNotLocked, "dxtest");
  EXPECT_EQ(answer, platform::kDisplayNotLocked);
  ASSERT_EQ(log.Messages().size(), 1u);
  EXPECT_EQ(log.Messages()[0], ExpectedLine("the picture was unlocked without being locked", "0x88760a07", "dxtest",
                                            line, "the program goes on without it"));
}

TEST(FailureReport, SoundCheckLogsAFailureWithTheCallersLine) {
  test_support::LogCapture log;
  const unsigned line = __LINE__ + 1;
  const platform::AudioResult answer = SoundCheck(platform::kAudioAlreadyLocked, "soundtest");
  EXPECT_EQ(answer, platform::kAudioAlreadyLocked);
  ASSERT_EQ(log.Messages().size(), 1u);
  EXPECT_EQ(log.Messages()[0], ExpectedLine("the sound's memory is already being written", "0x8878000a", "soundtest",
                                            line, "the sound goes on as well as it can"));
}

TEST(FailureReport, ACallerSaysWhatTheProgramDoesAboutTheFailure) {
  test_support::LogCapture log;
  const unsigned line = __LINE__ + 1;
  DxCheck(platform::kDisplaySurfaceLost, "dxtest", "the display is restored");
  ReportSoundError(platform::kAudioNoDriver, "soundtest", "the game goes on without sound");
  ASSERT_EQ(log.Messages().size(), 2u);
  EXPECT_EQ(log.Messages()[0],
            ExpectedLine("the display's memory was lost (the display was changed or taken by another program)",
                         "0x887601c2", "dxtest", line, "the display is restored"));
  EXPECT_EQ(log.Messages()[1], ExpectedLine("no sound device could be opened", "0x88780078", "soundtest", line + 1,
                                            "the game goes on without sound"));
}

// Every code the platform layer answers has its own words, and codes it never answers
// still get a sentence rather than an empty text.
TEST(FailureReport, EveryResultCodeHasAMeaningInWords) {
  const platform::DisplayResult display[] = {
      platform::kDisplayFail, platform::kDisplayNullPointer, platform::kDisplayInvalidArgument,
      platform::kDisplayOutOfVideoMemory, platform::kDisplaySurfaceLost, platform::kDisplayUnsupportedMode,
      platform::kDisplayNoPaletteAttached, platform::kDisplaySurfaceNotInVideoMemory,
      platform::kDisplaySceneEndFailed, platform::kDisplayWasStillDrawing, platform::kDisplayWrongMode,
      platform::kDisplayNoExclusiveMode, platform::kDisplayExclusiveModeAlreadySet,
      platform::kDisplayCurrentlyNotAvailable, platform::kDisplaySurfaceBusy, platform::kDisplayNotLocked,
      platform::kDisplayInvalidRect, platform::kDisplayNotFound, platform::kDisplayInvalidPixelFormat,
      platform::kDisplaySceneNotInScene, platform::kDisplaySceneInScene, platform::kDisplayInvalidViewport,
      platform::kDisplayInvalidPrimitive, platform::kDisplayInvalidVertexFormat,
      platform::kDisplayNotInExclusiveMode};
  const std::string unknownDisplay = platform::DisplayResultMeaning(0x8000FFFFu);
  std::set<std::string> seen;
  for (const platform::DisplayResult code : display) {
    const std::string meaning = platform::DisplayResultMeaning(code);
    EXPECT_NE(meaning, unknownDisplay) << std::hex << code;
    EXPECT_TRUE(seen.insert(meaning).second) << "two codes share \"" << meaning << "\"";
  }
  const platform::AudioResult audio[] = {platform::kAudioFail,          platform::kAudioInvalidArgument,
                                         platform::kAudioOutOfMemory,   platform::kAudioOutOfVideoMemory,
                                         platform::kAudioNoDriver,      platform::kAudioBufferLost,
                                         platform::kAudioAlreadyLocked};
  const std::string unknownAudio = platform::AudioResultMeaning(0x8000FFFFu);
  seen.clear();
  for (const platform::AudioResult code : audio) {
    const std::string meaning = platform::AudioResultMeaning(code);
    EXPECT_NE(meaning, unknownAudio) << std::hex << code;
    EXPECT_TRUE(seen.insert(meaning).second) << "two codes share \"" << meaning << "\"";
  }
  EXPECT_FALSE(unknownDisplay.empty());
  EXPECT_FALSE(unknownAudio.empty());
}

TEST(FailureReport, SuccessesPassThroughWithoutALogLine) {
  test_support::LogCapture log;
  EXPECT_EQ(DxCheck(platform::kDisplayOk, "dxtest"), platform::kDisplayOk);
  EXPECT_EQ(SoundCheck(platform::kAudioOk, "soundtest"), platform::kAudioOk);
  EXPECT_TRUE(log.Messages().empty());
}

}  // namespace
