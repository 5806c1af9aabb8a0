// A display test: the headless window layer with an active main window, the software
// display kept in memory, the application object over a record whose display setting
// reaches the display handler, and a display host that records what would end the
// program. The test may change the display's configuration before Start().
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/display/display_handler.h"
#include "backend/display/display_host.h"
#include "backend/display/texture_surface.h"
#include "core/app/platform.h"
#include "core/app/platform_record.h"
#include "core/render/render_services.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/render/texture_lock.h"
#include "core/io/file_names.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_windows.h"
#include "tests/support/log_capture.h"
#include "tests/support/reference_image.h"
#include "tests/support/temp_folder.h"

namespace display_test {

using namespace platform;

// A render-target texture holding `pixels` (0xAARRGGBB, width x height, rows top down).
inline std::shared_ptr<TTexture> TextureFromPixels(int width, int height, bool alpha,
                                                   const std::vector<uint32_t>& pixels) {
  std::shared_ptr<TTexture> texture = TTexture::CreateRenderTarget(width, height, alpha);
  if (!texture) return texture;
  TTextureLock lock(*texture);
  if (!lock.IsLocked()) return texture;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      lock.Pixels()[static_cast<size_t>(y) * lock.Pitch() + x] = pixels[static_cast<size_t>(y) * width + x];
  return texture;
}

// The texture's picture as 0xAARRGGBB, rows top down; empty without a surface.
inline std::vector<uint32_t> ReadPixels(const std::shared_ptr<TTexture>& texture) {
  TTextureLock lock(*texture);
  if (!lock.IsLocked()) return {};
  std::vector<uint32_t> pixels;
  for (int y = 0; y < texture->GetHeight(); ++y)
    for (int x = 0; x < texture->GetWidth(); ++x)
      pixels.push_back(lock.Pixels()[static_cast<size_t>(y) * lock.Pitch() + x]);
  return pixels;
}

class TestHost : public TDisplayHost {
 public:
  WindowHandle parent = 0;
  bool embedded = false;
  bool hostedPage = false;
  bool zylom = false;
  float scale = 1.0f;
  std::vector<int> exits;
  int quits = 0;
  int redraws = 0;
  int resets = 0;
  int shownFrames = 0;  // screens shown in the window
  bool movieShowing = false;

  WindowHandle HostParent() override { return parent; }
  bool IsEmbedded() override { return embedded; }
  bool IsHostedPage() override { return hostedPage; }
  bool IsZylomMode() override { return zylom; }
  float ViewScale() override { return scale; }
  void SetViewScale(float s) override { scale = s; }
  void SetDisplayResetPending() override { ++resets; }
  void RequestRedraw() override { ++redraws; }
  void OnFramePresented() override { ++shownFrames; }
  bool IsMovieShowing() override { return movieShowing; }
  void ExitProcess(int code) override { exits.push_back(code); }
  void PostQuit(int) override { ++quits; }
};

// A platform record on a manual clock: sleeping moves the clock on.
class DisplayRecord : public TPlatformRecord {
 public:
  uint32_t time = 10000;
  str common;
  int cursorCalls = 0;

  uint32_t Timer() override { return time; }
  void Sleep(int milliseconds) override { time += static_cast<uint32_t>(milliseconds); }
  str CommonFolder() override { return common; }
  void SetDisplay(int width, int height, bool fullScreen) override {
    TDisplayHandler* handler = TDisplayHandler::GetInstance();
    handler->SetDisplay(width, height, fullScreen, false, false, GetDisplayHost().HostParent() != 0);
    handler->CalibrateTexelOffset();
  }
  void SetCursorTexture(const std::shared_ptr<TTexture>&, int, int, int) override { ++cursorCalls; }
};

class DisplayTest : public testing::Test {
 protected:
  void SetUp() override {
    // A table test runs TearDown and SetUp between its cases: each case sees only its own
    // log lines, message boxes and host notices.
    logMark_ = log_.Messages().size();
    boxMark_ = windows_.MessageBoxes().size();
    host_ = TestHost();
    work_.WriteFile("assets/readme.txt", "assets folder");
    previousWindows_ = Service<WindowSystem>::Install(&windows_);
    windows_.SetScreenSize(1920, 1080);
    WindowClass windowClass{"main", [this](WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
                              return windows_.DefWindowProc(w, m, wp, lp);
                            }};
    windows_.RegisterWindowClass(windowClass);
    WindowDesc desc;
    desc.className = "main";
    desc.title = "display";
    desc.x = 100;
    desc.y = 50;
    desc.width = 800;
    desc.height = 600;
    desc.style = style::Caption | style::Visible;
    mainWindow_ = windows_.CreateWindow(desc);
    windows_.ActivateBySystem(mainWindow_);
    host_.SetMainWindow(mainWindow_);
    previousHost_ = SetDisplayHost(&host_);
    previousDisplays_ = Service<DisplaySystem>::Install(nullptr);
    MakeDisplay(soft::SoftDisplayConfig::Defaults());
    TDisplayHandler::InstallFactory();
  }

  void TearDown() override {
    services_.reset();
    platform_.reset();
    TRenderer::Destroy();
    SetDisplayBackEndFactory({});
    Service<DisplaySystem>::Install(previousDisplays_);
    SetDisplayHost(previousHost_);
    Service<WindowSystem>::Install(previousWindows_);
    SetCommonFolder("");
  }

  // A new software display with `config` (the desktop's mode is read when it is made).
  HeadlessDisplay& MakeDisplay(const soft::SoftDisplayConfig& config) {
    displayOwner_ = std::make_unique<HeadlessDisplay>(config);
    Service<DisplaySystem>::Install(displayOwner_.get());
    return *displayOwner_;
  }
  HeadlessDisplay& Display() { return *displayOwner_; }
  soft::SoftDisplayConfig WithDesktop(const DisplayMode& mode) {
    soft::SoftDisplayConfig config = soft::SoftDisplayConfig::Defaults();
    config.desktopMode = mode;
    return config;
  }

  // The application object and the renderer with its display handler (no display yet).
  TDisplayHandler& Start() {
    auto record = std::make_unique<DisplayRecord>();
    record->common = common_.Path().c_str();
    record_ = record.get();
    platform_ = std::make_unique<TPlatform>(std::move(record));
    // The display work the runner's engine would take: clip rectangle, glyph rasterizer,
    // pointer and present questions; and the picture loaders it registers.
    RegisterRenderAssetLoaders();
    services_ = std::make_unique<TRenderServices>(*platform_);
    platform_->AttachEngine(services_.get());
    TRenderer::GetInstance();
    return *TDisplayHandler::GetInstance();
  }
  // Start, then an 800 x 600 display.
  TDisplayHandler& StartDisplay(bool fullScreen = false) {
    TDisplayHandler& handler = Start();
    platform_->SetDisplay(800, 600, fullScreen);
    return handler;
  }
  TDisplayHandler& Handler() { return *TDisplayHandler::GetInstance(); }
  TRenderer& Renderer() { return *TRenderer::GetInstance(); }

  // The back buffer as a picture.
  FrameImage BackBuffer() {
    auto* surface = dynamic_cast<soft::SoftSurface*>(Handler().GetBackBuffer().get());
    return surface ? SurfaceImage(*surface) : FrameImage{};
  }
  // The top-left `size` x `size` corner of the back buffer.
  FrameImage BackBufferCorner(int size) { return test_support::CropFrame(BackBuffer(), size, size); }
  // Compares `scene` with reference/<name>.png beside these tests (FH_UPDATE_REFERENCES=1 rewrites it).
  static void ExpectMatchesReference(const std::string& name, const FrameImage& scene) {
    test_support::ExpectMatchesReferenceImage(std::string(FH_TEST_DATA_DIR) + "/reference", name, scene);
  }

  std::vector<std::string> MessageBoxTexts() const {
    std::vector<std::string> texts;
    const auto& boxes = windows_.MessageBoxes();
    for (size_t i = boxMark_; i < boxes.size(); ++i) texts.push_back(boxes[i].text);
    return texts;
  }
  bool Logged(const std::string& fragment) const {
    const std::vector<std::string> messages = log_.Messages();
    for (size_t i = logMark_; i < messages.size(); ++i)
      if (messages[i].find(fragment) != std::string::npos) return true;
    return false;
  }

  test_support::TempFolder work_;
  test_support::ScopedWorkingFolder inWork_{work_.Path()};
  test_support::TempFolder common_;
  test_support::LogCapture log_;
  HeadlessWindowSystem windows_;
  TestHost host_;
  WindowHandle mainWindow_ = 0;
  DisplayRecord* record_ = nullptr;
  std::unique_ptr<TPlatform> platform_;
  std::unique_ptr<TRenderServices> services_;

 private:
  WindowSystem* previousWindows_ = nullptr;
  TDisplayHost* previousHost_ = nullptr;
  DisplaySystem* previousDisplays_ = nullptr;
  std::unique_ptr<HeadlessDisplay> displayOwner_;
  size_t logMark_ = 0;
  size_t boxMark_ = 0;
};

}  // namespace display_test
