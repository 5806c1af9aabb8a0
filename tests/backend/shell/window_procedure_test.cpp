// The main window's procedure: what it answers the window system, what it asks of the
// display, and the pointer picture it hands to the display.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/render/texture.h"
#include "core/asset/asset_loader.h"
#include "core/io/file.h"
#include "tests/backend/shell/shell_fixture.h"
#include "tests/support/log_capture.h"

namespace shell_test {
namespace {

namespace msg = platform::msg;
namespace hit = platform::hit;

class WindowProcedureTest : public RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    MakeRecord("", true);
  }
  intptr_t Send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
    return ws_.SendMessage(window_, message, wParam, lParam);
  }
};

// Messages the procedure answers itself, whatever the default handling would say.
struct AnswerCase {
  const char* name;
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
  intptr_t answer;
};

class AnswerTable : public WindowProcedureTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerTable, TheProcedureAnswersItself) {
  const AnswerCase& c = GetParam();
  EXPECT_EQ(Send(c.message, c.wParam, c.lParam), c.answer);
  EXPECT_TRUE(ws_.IsWindow(window_));
}

INSTANTIATE_TEST_SUITE_P(
    WindowProcedure, AnswerTable,
    ::testing::Values(AnswerCase{"TimerOnlyWakes", msg::Timer, TPlatformImpl::kWakeTimerId, 0, 0},
                      AnswerCase{"BackgroundIsNeverErased", msg::EraseBackground, 0, 0, 1},
                      AnswerCase{"CloseIsNotDestroy", msg::Close, 0, 0, 0},
                      AnswerCase{"SystemMenuPopup", msg::InitMenuPopup, 0, 0, 0},
                      AnswerCase{"HostProbe", msg::User + 100, 0, 0, 1},
                      AnswerCase{"CursorOverTheClientIsTheDisplays", msg::SetCursor, 0,
                                 platform::MakeParam(int(hit::Client), int(msg::MouseMove)), 1}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST_F(WindowProcedureTest, TheCursorFallsBackToTheClassCursorWhenTheDisplayDeclines) {
  display_.appliesCursor = false;
  ws_.SetCursor(0);
  Send(msg::SetCursor, window_, platform::MakeParam(int(hit::Client), int(msg::MouseMove)));
  EXPECT_EQ(ws_.ShownCursor(), platform::kArrowCursor);
}

TEST_F(WindowProcedureTest, DestroyingTheWindowQuitsWithCodeZero) {
  Send(msg::Destroy);
  platform::Message quit;
  ASSERT_TRUE(ws_.PeekMessage(quit, platform::PeekFilter::QuitOnly));
  EXPECT_EQ(quit.message, msg::Quit);
  EXPECT_EQ(quit.wParam, 0u);
}

TEST_F(WindowProcedureTest, SizeMessagesForceTheActiveFlag) {
  Send(msg::Size, platform::size_kind::Minimised);
  EXPECT_FALSE(record_->IsActive());
  EXPECT_EQ(DrainTypes(), (std::vector<std::string>{"18:0"}));
  // Forced: a full-screen display does not hold the change back.
  display_.fullScreen = true;
  Send(msg::Size, platform::size_kind::Maximised);
  EXPECT_TRUE(record_->IsActive());
  EXPECT_EQ(calls_, (std::vector<std::string>{"sound pause", "sound feed", "sound resume"}));
}

TEST_F(WindowProcedureTest, DesktopChangesAreReadAgainOnlyWhileInactive) {
  Send(msg::DisplayChange);
  EXPECT_EQ(display_.desktopRefreshes, 0);
  Send(msg::Size, platform::size_kind::Minimised);
  Send(msg::DisplayChange);
  EXPECT_EQ(display_.desktopRefreshes, 1);
}

TEST_F(WindowProcedureTest, AMouseMoveRedrawsThePointerWhereTheDisplayPutsIt) {
  Send(msg::MouseMove, 0, platform::MakeParam(300, -20));
  EXPECT_EQ(display_.pointerRefreshes, 1);
  EXPECT_EQ(display_.lastUpdate.x, 300);
  EXPECT_EQ(display_.lastUpdate.y, -20);  // positions are signed
}

// A window layer whose default hit test answers the part named in the message, so the
// procedure's own answer can be seen for every part of a frame.
class FramedWindows : public platform::HeadlessWindowSystem {
 public:
  intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    if (message == msg::NcHitTest) return lParam;
    return HeadlessWindowSystem::DefWindowProc(window, message, wParam, lParam);
  }
};

class WindowProcedureHitTest : public ShellEnvironment {};

TEST_F(WindowProcedureHitTest, BordersAndTheMaximiseButtonAreNotHandles) {
  FramedWindows windows;
  platform::Service<platform::WindowSystem>::ScopedInstall installed(&windows);
  {
    TPlatformImpl record(0, "", 1, true);
    ASSERT_TRUE(record.CreateMainWindow());
    const struct {
      intptr_t part;
      intptr_t answer;
    } cases[] = {{hit::Left, hit::Nowhere},      {hit::Right, hit::Nowhere},      {hit::Top, hit::Nowhere},
                 {hit::TopLeft, hit::Nowhere},   {hit::TopRight, hit::Nowhere},   {hit::Bottom, hit::Nowhere},
                 {hit::BottomLeft, hit::Nowhere}, {hit::BottomRight, hit::Nowhere}, {hit::Border, hit::Nowhere},
                 {hit::SizeBox, hit::Nowhere},   {hit::MaxButton, hit::Nowhere},  {hit::Client, hit::Client},
                 {hit::Caption, hit::Caption},   {hit::MinButton, hit::MinButton}, {hit::SysMenu, hit::SysMenu}};
    for (const auto& c : cases)
      EXPECT_EQ(windows.SendMessage(record.MainWindow(), msg::NcHitTest, 0, c.part), c.answer) << c.part;
  }
}

// The pointer picture -----------------------------------------------------------------------

TEST_F(WindowProcedureTest, AGamePointerGoesToTheDisplayAndTheSystemStopsDrawingItsOwn) {
  auto texture = std::make_shared<TTexture>();
  record_->SetCursorTexture(texture, 3, 4, 0);
  ASSERT_EQ(display_.pointerImages.size(), 1u);
  EXPECT_EQ(display_.pointerImages[0], texture);
  ws_.DefWindowProc(window_, msg::SetCursor, window_, platform::MakeParam(int(hit::Client), 0));
  EXPECT_EQ(ws_.ShownCursor(), 0u);  // the window class has no pointer any more
}

TEST_F(WindowProcedureTest, AHiddenPointerStaysHiddenAndKeepsItsPictureForLater) {
  record_->OnPointerShown(false);
  Send(msg::SetCursor, window_, platform::MakeParam(int(hit::Client), int(msg::MouseMove)));
  auto texture = std::make_shared<TTexture>();
  record_->SetCursorTexture(texture, 1, 2, 0);
  EXPECT_TRUE(display_.pointerImages.empty());  // nothing is shown while hidden

  record_->OnPointerShown(true);
  Send(msg::SetCursor, window_, platform::MakeParam(int(hit::Client), int(msg::MouseMove)));
  EXPECT_EQ(display_.cursorRequests, (std::vector<bool>{false, true}));
}

// Registers a "png" loader for one test that notes what it was asked and answers a texture.
class ScopedPngLoader {
 public:
  ScopedPngLoader() {
    RegisterAssetLoader("png", [this](const TAssetRequest& request) {
      requests.push_back(request);
      TFile file;
      char signature[8] = {};
      if (file.Open(request.fileName, kFileReadBinary)) {
        file.Read(signature, sizeof signature);
        length = file.Length();
      }
      pngSignature = std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8) == 0;
      TAssetLoad load;
      load.asset = std::make_shared<TTexture>(request.options.Find("simple") >= 0);
      return load;
    });
  }
  ~ScopedPngLoader() { RegisterAssetLoader("png", nullptr); }

  std::vector<TAssetRequest> requests;
  bool pngSignature = false;
  int length = 0;
};

TEST_F(WindowProcedureTest, WithoutAGamePointerTheBuiltInPictureIsLoadedOnceAsASimpleTexture) {
  ScopedPngLoader loader;
  record_->SetCursorTexture(nullptr, 0, 0, 0);
  record_->SetCursorTexture(nullptr, 0, 0, 0);
  ASSERT_EQ(loader.requests.size(), 1u);
  EXPECT_EQ(loader.requests[0].fileName, str("__systemcursor__.png"));
  EXPECT_TRUE(loader.pngSignature);  // the memory file holds the program's picture
  EXPECT_GT(loader.length, 8);
  ASSERT_EQ(display_.pointerImages.size(), 2u);
  ASSERT_NE(display_.pointerImages[0], nullptr);
  EXPECT_TRUE(display_.pointerImages[0]->IsSimple());
  EXPECT_EQ(display_.pointerImages[1], display_.pointerImages[0]);
}

// Takes the picture loader away, whatever an engine started earlier in this process registered.
class ScopedNoPngLoader {
 public:
  ScopedNoPngLoader() {
    if (const TAssetLoader* loader = FindAssetLoader(str("png"))) previous_ = *loader;
    RegisterAssetLoader("png", nullptr);
  }
  ~ScopedNoPngLoader() { RegisterAssetLoader("png", previous_); }

 private:
  TAssetLoader previous_;
};

TEST_F(WindowProcedureTest, WhenTheBuiltInPictureCannotBeLoadedTheSystemKeepsItsPointer) {
  ScopedNoPngLoader noLoader;
  test_support::LogCapture log;
  record_->SetCursorTexture(nullptr, 0, 0, 0);
  EXPECT_TRUE(log.Contains("Error: could not load the built-in pointer __systemcursor__.png"));
  ASSERT_EQ(display_.pointerImages.size(), 1u);
  EXPECT_EQ(display_.pointerImages[0], nullptr);
  ws_.DefWindowProc(window_, msg::SetCursor, window_, platform::MakeParam(int(hit::Client), 0));
  EXPECT_EQ(ws_.ShownCursor(), platform::kArrowCursor);
}

}  // namespace
}  // namespace shell_test
