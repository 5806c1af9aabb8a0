// The level test bench on the software display: the same bench as GymTest, but the level
// is drawn into an 800 x 600 window of the headless window layer by the software device, so
// a test can compare a drawn frame with a reference picture, and a benchmark can time a
// frame as the player's machine draws and presents it.
#pragma once

#include <memory>
#include <string>

#include "backend/display/display_handler.h"
#include "backend/display/display_host.h"
#include "core/render/render_services.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_windows.h"
#include "tests/backend/display/display_fixture.h"
#include "tests/game/gym/support/gym_fixture.h"
#include "tests/support/reference_image.h"

namespace gym_test {

class GymDisplayTest : public GymTest {
 protected:
  GymDisplayTest() { AttachDisplay(); }
  explicit GymDisplayTest(const OwnAssets& own) : GymTest(own) { AttachDisplay(); }

  void AttachDisplay() {
    using namespace platform;
    previousWindows_ = Service<WindowSystem>::Install(&windows_);
    windows_.SetScreenSize(1920, 1080);
    windows_.RegisterWindowClass(WindowClass{"main", [this](WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
                                               return windows_.DefWindowProc(w, m, wp, lp);
                                             }});
    WindowDesc desc;
    desc.className = "main";
    desc.title = "level";
    desc.width = 800;
    desc.height = 600;
    desc.style = style::Caption | style::Visible;
    mainWindow_ = windows_.CreateWindow(desc);
    windows_.ActivateBySystem(mainWindow_);
    displayHost_.SetMainWindow(mainWindow_);
    previousHost_ = SetDisplayHost(&displayHost_);
    display_ = std::make_unique<HeadlessDisplay>(soft::SoftDisplayConfig::Defaults());
    previousDisplays_ = Service<DisplaySystem>::Install(display_.get());

    // The renderer starts again on the display handler.
    TRenderer::Destroy();
    TDisplayHandler::InstallFactory();
    services_ = std::make_unique<TRenderServices>(*platform_);
    platform_->AttachEngine(services_.get());
    TRenderer::GetInstance();
    record_->onSetDisplay = [](int width, int height, bool fullScreen) {
      TDisplayHandler* handler = TDisplayHandler::GetInstance();
      handler->SetDisplay(width, height, fullScreen, false, false, false);
      handler->CalibrateTexelOffset();
    };
    platform_->SetDisplay(800, 600, false);
  }

  ~GymDisplayTest() override {
    // The level's pictures go while their display still exists.
    while (manager_->ModalDepth() > 1) manager_->PopModal();
    Step(1);
    KRMusicManager::Get().Clear();
    KRMusicManager::Get().ReleaseAll();
    DeleteGameProfile();
    assetMaps_.reset();
    record_->onSetDisplay = nullptr;
    platform_->AttachEngine(nullptr);
    services_.reset();
    TRenderer::Destroy();
    SetDisplayBackEndFactory([] { return std::make_unique<SizedSurfaceBackEnd>(); });
    platform::Service<platform::DisplaySystem>::Install(previousDisplays_);
    SetDisplayHost(previousHost_);
    platform::Service<platform::WindowSystem>::Install(previousWindows_);
  }

  // Draws the level's frame (scene and overlay) into the back buffer and answers it.
  platform::FrameImage DrawFrame(bool present = false) {
    TRenderer* renderer = TRenderer::GetInstance();
    if (renderer->BeginDraw(false)) {
      Game()->Draw();
      Game()->PostDraw();
      renderer->EndDraw(present);
    }
    return BackBuffer();
  }

  // Draws the whole screen the level lies on (its floor picture, the level, its buttons and
  // whatever it holds) into the back buffer and answers it.
  platform::FrameImage DrawScreen() {
    TWindow* screen = Game();
    while (screen && screen->GetParent() && !(screen->GetFlags() & kWindowModalRoot)) screen = screen->GetParent();
    TRenderer* renderer = TRenderer::GetInstance();
    if (screen && renderer->BeginDraw(false)) {
      screen->DrawTree();
      renderer->EndDraw(false);
    }
    return BackBuffer();
  }

  // What the back buffer holds now.
  static platform::FrameImage BackBuffer() {
    auto* surface = dynamic_cast<platform::soft::SoftSurface*>(TDisplayHandler::GetInstance()->GetBackBuffer().get());
    return surface ? platform::SurfaceImage(*surface) : platform::FrameImage{};
  }

  static void ExpectMatchesReference(const std::string& name, const platform::FrameImage& frame) {
    test_support::ExpectMatchesReferenceImage(std::string(FH_TEST_DATA_DIR) + "/reference", name, frame);
  }

  platform::HeadlessWindowSystem windows_;
  display_test::TestHost displayHost_;
  platform::WindowHandle mainWindow_ = 0;
  std::unique_ptr<platform::HeadlessDisplay> display_;
  std::unique_ptr<TRenderServices> services_;

 private:
  platform::WindowSystem* previousWindows_ = nullptr;
  TDisplayHost* previousHost_ = nullptr;
  platform::DisplaySystem* previousDisplays_ = nullptr;
};

}  // namespace gym_test
