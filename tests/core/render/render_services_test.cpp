// The display work the application object forwards, done on the renderer: the clip rectangle
// each display setting leaves, the glyph rasterizer the first one makes, and the pointer and
// present questions that reach the back end.
#include "core/render/render_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/platform.h"
#include "core/app/platform_record.h"
#include "core/app/settings.h"
#include "core/io/file_names.h"
#include "core/render/glyph_rasterizer.h"
#include "core/render/renderer.h"
#include "tests/core/render/recording_back_end.h"
#include "tests/support/temp_folder.h"

namespace {

using Calls = std::vector<std::string>;

class DisplayNotingRecord : public TPlatformRecord {
 public:
  explicit DisplayNotingRecord(Calls& calls) : calls_(calls) {}
  void SetDisplay(int width, int height, bool fullScreen) override {
    calls_.push_back("record SetDisplay(" + std::to_string(width) + "x" + std::to_string(height) +
                     (fullScreen ? ",full)" : ")"));
  }

 private:
  Calls& calls_;
};

class RenderServicesTest : public testing::Test {
 protected:
  void SetUp() override {
    application_ = std::make_unique<TPlatform>(std::make_unique<DisplayNotingRecord>(recordCalls_));
    services_ = std::make_unique<TRenderServices>(*application_);
    application_->AttachEngine(services_.get());
  }
  void TearDown() override {
    services_.reset();
    application_.reset();
    TRenderer::Destroy();
    ClearSettings();
    FileNameMap().Clear();
  }

  test_support::TempFolder work_;
  test_support::ScopedWorkingFolder inWork_{work_.Path()};
  test_support::ScopedRecordingBackEnd backEnd_;
  Calls recordCalls_;
  std::unique_ptr<TPlatform> application_;
  std::unique_ptr<TRenderServices> services_;
};

TEST_F(RenderServicesTest, EachDisplaySettingReachesTheRecordAndReplacesTheClipRectangle) {
  application_->SetDisplay(800, 600, true);
  application_->SetDisplay(1024, 768, false);
  application_->SetDisplay(640, 480, false);
  TRenderer* renderer = TRenderer::GetInstance();
  EXPECT_EQ(renderer->GetClipDepth(), 2u);  // the first screen stays at the bottom
  EXPECT_EQ(renderer->GetClipRect(), TRect(0, 0, 640, 480));
  EXPECT_EQ(recordCalls_, (Calls{"record SetDisplay(800x600,full)", "record SetDisplay(1024x768)",
                                 "record SetDisplay(640x480)"}));
  EXPECT_EQ(backEnd_->calls, (Calls{"SetClipRect(0,0,800,600)", "SetClipRect(0,0,1024,768)", "SetClipRect(0,0,800,600)",
                                    "SetClipRect(0,0,640,480)"}));
}

TEST_F(RenderServicesTest, TheFirstDisplaySettingMakesTheGlyphRasterizerOnceAndItGoesWithTheServices) {
  EXPECT_EQ(application_->GetGlyphRasterizer(), nullptr);
  application_->SetDisplay(800, 600, false);
  TQzMiniVecDraw* rasterizer = application_->GetGlyphRasterizer();
  ASSERT_NE(rasterizer, nullptr);
  EXPECT_EQ(services_->GetGlyphRasterizer(), rasterizer);
  application_->SetDisplay(1024, 768, false);
  EXPECT_EQ(application_->GetGlyphRasterizer(), rasterizer);

  application_->AttachEngine(nullptr);
  services_.reset();
  EXPECT_EQ(application_->GetGlyphRasterizer(), nullptr);  // detached before it was deleted
}

TEST_F(RenderServicesTest, PointerAndPresentQuestionsGoToTheBackEnd) {
  TRenderer::GetInstance();
  application_->ShowMouse(true);  // the pointer starts visible: nothing to pass
  application_->ShowMouse(false);
  backEnd_->presentDone = false;
  EXPECT_FALSE(application_->IsPresentDone());
  backEnd_->presentDone = true;
  EXPECT_TRUE(application_->IsPresentDone());
  application_->OnOutOfVideoMemory();
  EXPECT_EQ(backEnd_->calls, (Calls{"ShowPointer(0)", "OnOutOfVideoMemory()"}));
}

}  // namespace

namespace {

// Text drawn into a texture reaches the screen: the rasterizer the services make asks for a
// redraw (the engine's window manager) each time drawing into a target ends.
TEST_F(RenderServicesTest, TheRasterizerAsksForARedrawWhenDrawingIntoATargetEnds) {
  int redraws = 0;
  services_->SetRedrawRequest([&] { ++redraws; });
  application_->SetDisplay(800, 600, false);
  TQzMiniVecDraw* rasterizer = application_->GetGlyphRasterizer();
  ASSERT_NE(rasterizer, nullptr);
  std::vector<uint32_t> pixels(16 * 16, 0);
  TGlyphTarget target{pixels.data(), 16, 16, 16 * 4};
  rasterizer->Begin(2, 2, &target);
  EXPECT_EQ(redraws, 0);
  rasterizer->Flush();
  EXPECT_EQ(redraws, 1);
}

}  // namespace
