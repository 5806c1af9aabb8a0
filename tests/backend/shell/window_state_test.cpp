// The main window's placement rules: the size the display keeps, the full-screen window kept
// in front, minimising in full screen, and the window test mode's size.
#include <gtest/gtest.h>

#include "core/render/renderer.h"
#include "tests/backend/shell/shell_fixture.h"
#include "tests/core/render/recording_back_end.h"
#include "tests/support/log_capture.h"

namespace shell_test {
namespace {

class WindowStateTest : public RecordTest {};

TEST_F(WindowStateTest, AWindowedDisplayKeepsItsSizeWhateverTheRequest) {
  test_support::ScopedRecordingBackEnd backEnd;
  TRenderer::GetInstance();
  backEnd->viewport = TRect(0, 0, 640, 480);
  MakeRecord("", true);

  ws_.MoveWindow(window_, 10, 10, 300, 200);
  platform::Rect placed;
  ASSERT_TRUE(ws_.GetWindowRect(window_, placed));
  const int frameWidth = ws_.GetMetric(platform::Metric::FrameWidth);
  const int frameHeight = ws_.GetMetric(platform::Metric::FrameHeight);
  EXPECT_EQ(placed.Width(), 640 + 2 * frameWidth);
  EXPECT_EQ(placed.Height(), 480 + 2 * frameHeight + ws_.GetMetric(platform::Metric::CaptionHeight));

  // A full-screen display leaves requests alone.
  display_.fullScreen = true;
  ws_.MoveWindow(window_, 0, 0, 300, 200);
  ASSERT_TRUE(ws_.GetWindowRect(window_, placed));
  EXPECT_EQ(placed.Width(), 300);
  TRenderer::Destroy();
}

TEST_F(WindowStateTest, AFullScreenWindowIsKeptInFrontWhileIdle) {
  MakeRecord("", true);
  display_.fullScreen = true;
  test_support::LogCapture log;
  EXPECT_EQ(Next().type, kEventIdle);
  EXPECT_TRUE(log.Contains("Window does NOT have topmost style"));
  EXPECT_EQ(ws_.GetForegroundWindow(), window_);
  EXPECT_EQ(ws_.GetTopWindow(), window_);
}

TEST_F(WindowStateTest, LeavingAFullScreenGameCountsAsMinimised) {
  MakeRecord("", true);
  display_.fullScreen = true;
  ws_.ActivateOtherApplication();
  EXPECT_TRUE(record_->IsMinimised());
  EXPECT_FALSE(record_->IsActive());
  ws_.ActivateBySystem(window_);
  EXPECT_FALSE(record_->IsMinimised());
  EXPECT_TRUE(record_->IsActive());
}

TEST_F(WindowStateTest, TheWindowTestModeShowsItsWindowAtOnce) {
  record_.reset();
  record_ = std::make_unique<TPlatformImpl>(0, str(""), 1, true);
  record_->SetAxTest(true);
  ASSERT_TRUE(record_->CreateMainWindow());
  EXPECT_TRUE(ws_.IsVisible(record_->MainWindow()));
  platform::Rect client;
  ASSERT_TRUE(ws_.GetClientRect(record_->MainWindow(), client));
  // 960 less the client width by 720 less the client height, with the 480x360 it was made at.
  EXPECT_EQ(client.Width(), 960 - TPlatformImpl::kInitialWidth);
  EXPECT_EQ(client.Height(), 720 - TPlatformImpl::kInitialHeight);
}

}  // namespace
}  // namespace shell_test

namespace shell_test {
namespace {

TEST_F(WindowStateTest, OnlyTheFirstDisplaySettingClearsTheScreenToBlack) {
  test_support::ScopedRecordingBackEnd backEnd;
  TRenderer::GetInstance();
  MakeRecord("", true);
  record_->SetDisplay(800, 600, false);
  record_->SetDisplay(640, 480, false);
  int clears = 0;
  for (const std::string& call : backEnd->calls) clears += call.rfind("FillRect(", 0) == 0;
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(display_.setDisplays, (std::vector<std::string>{"800x600 window", "640x480 window"}));
  EXPECT_EQ(display_.texelCalibrations, 2);
  TRenderer::Destroy();
}

}  // namespace
}  // namespace shell_test
