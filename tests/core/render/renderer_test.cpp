#include "core/render/renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/platform.h"
#include "core/render/texture.h"
#include "core/render/vertex_set.h"
#include "tests/core/render/recording_back_end.h"
#include "tests/support/headless_env.h"
#include "tests/support/log_capture.h"

namespace {

using test_support::LogCapture;
using test_support::RecordingBackEnd;
using test_support::ScopedRecordingBackEnd;
using Calls = std::vector<std::string>;

class RendererTest : public testing::Test {
 protected:
  void SetUp() override {
    renderer_ = TRenderer::GetInstance();
    backEnd_.get()->calls.clear();
  }
  void TearDown() override { TRenderer::Destroy(); }

  RecordingBackEnd& BackEnd() { return *backEnd_.get(); }

  ScopedRecordingBackEnd backEnd_;
  TRenderer* renderer_ = nullptr;
};

// The block protocol: from a given state, one call, the log line it writes (or none),
// what the back end saw and the flags afterwards.
TEST_F(RendererTest, BlockProtocolRefusesWhatIsOutOfOrder) {
  enum Start { kOutside, kInDraw, kInDraw2d, kInDraw3d, kIn2dAfterEndDraw, kIn3dAfterEndDraw };
  struct Case {
    const char* name;
    Start start;
    bool (*call)(TRenderer&);
    bool result;
    const char* logLine;  // "" for none
    Calls backEndCalls;
    bool in2d, in3d;
  };
  auto begin2d = [](TRenderer& r) { return r.Begin2d(); };
  auto begin3d = [](TRenderer& r) { return r.Begin3d(); };
  auto end2d = [](TRenderer& r) { return r.End2d(), true; };
  auto end3d = [](TRenderer& r) { return r.End3d(), true; };
  const Case cases[] = {
      {"2d in draw", kInDraw, begin2d, true, "", {"Begin2d()"}, true, false},
      {"3d in draw", kInDraw, begin3d, true, "", {"Begin3d()"}, false, true},
      {"2d twice", kInDraw2d, begin2d, false, "Begin2d called when already in Begin2d state", {}, true, false},
      {"2d in 3d", kInDraw3d, begin2d, false, "Begin2d called when already in Begin3d state", {}, false, true},
      {"2d outside", kOutside, begin2d, false,
       "ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!", {}, false, false},
      {"3d in 2d", kInDraw2d, begin3d, false, "Begin3d called when already in Begin2d state", {}, true, false},
      {"3d twice", kInDraw3d, begin3d, false, "Begin3d called when already in Begin3d state", {}, false, true},
      {"3d outside", kOutside, begin3d, false,
       "ERROR: Calling Begin3d outside of a BeginDraw or BeginRenderTarget block!", {}, false, false},
      {"end 2d not begun", kInDraw3d, end2d, true, "End2d called when not in Begin2d state", {}, false, true},
      {"end 3d not begun", kInDraw2d, end3d, true, "End3d called when not in Begin3d state", {}, true, false},
      {"end 2d after frame", kIn2dAfterEndDraw, end2d, true,
       "ERROR: Calling End2d after EndDraw or EndRenderTarget!", {"End2d()"}, false, false},
      {"end 3d after frame", kIn3dAfterEndDraw, end3d, true, "Calling End3d after EndDraw or EndRenderTarget!",
       {"End3d()"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRenderer::Destroy();
    TRenderer& r = *TRenderer::GetInstance();
    if (c.start != kOutside) r.BeginDraw(false);
    if (c.start == kInDraw2d || c.start == kIn2dAfterEndDraw) r.Begin2d();
    if (c.start == kInDraw3d || c.start == kIn3dAfterEndDraw) r.Begin3d();
    if (c.start == kIn2dAfterEndDraw || c.start == kIn3dAfterEndDraw) r.EndDraw(true);
    BackEnd().calls.clear();

    LogCapture log;
    EXPECT_EQ(c.call(r), c.result);
    std::vector<std::string> expectedLog;
    if (*c.logLine) expectedLog.push_back(c.logLine);
    EXPECT_EQ(log.Messages(), expectedLog);
    EXPECT_EQ(BackEnd().calls, c.backEndCalls);
    EXPECT_EQ(r.IsIn2d(), c.in2d);
    EXPECT_EQ(r.IsIn3d(), c.in3d);
  }
}

TEST_F(RendererTest, FrameBeginsAndPresentsThroughTheBackEnd) {
  EXPECT_TRUE(renderer_->BeginDraw(false));
  EXPECT_TRUE(renderer_->IsDrawing());
  EXPECT_TRUE(renderer_->Begin2d());
  renderer_->End2d();
  renderer_->EndDraw(true);
  EXPECT_FALSE(renderer_->IsDrawing());
  EXPECT_EQ(BackEnd().calls, (Calls{"BeginDraw(0)", "Begin2d()", "End2d()", "EndDraw(1)"}));
}

TEST_F(RendererTest, FailedBeginDrawLeavesNoFrameOpen) {
  BackEnd().beginDrawResult = false;
  EXPECT_FALSE(renderer_->BeginDraw(true));
  EXPECT_FALSE(renderer_->IsDrawing());
  LogCapture log;
  EXPECT_FALSE(renderer_->Begin2d());
}

TEST_F(RendererTest, DrawingReachesTheBackEndOnlyInsideA2dOr3dBlock) {
  TLVertex vertices[4];
  TVertexSet set;
  set.Init(vertices, 4);
  const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
  {
    LogCapture log;
    renderer_->BeginDraw(false);
    renderer_->DrawVertices(kTriangleStrip, set);
    renderer_->DrawIndexedVertices(kTriangleList, set, indices, 6);
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"DrawVertices called when not in Begin2d or Begin3d state",
                                                        "DrawIndexedVertices called when not in Begin2d or Begin3d state"}));
  }
  renderer_->Begin3d();
  renderer_->DrawVertices(kTriangleStrip, set);
  renderer_->DrawIndexedVertices(kTriangleList, set, indices, 6);
  EXPECT_EQ(BackEnd().calls, (Calls{"BeginDraw(0)", "Begin3d()", "DrawVertices(5,4)", "DrawIndexedVertices(4,4,6)"}));
}

TEST_F(RendererTest, RenderTargetsAreRefusedInsideAFrameAndForSimpleTextures) {
  auto texture = std::make_shared<TTexture>();
  auto simple = std::make_shared<TTexture>(true);
  LogCapture log;

  EXPECT_FALSE(renderer_->BeginRenderTarget(simple, 0));
  renderer_->BeginDraw(false);
  EXPECT_FALSE(renderer_->BeginRenderTarget(texture, 0));
  renderer_->EndDraw(false);
  EXPECT_TRUE(log.Messages().empty());
  EXPECT_EQ(BackEnd().calls, (Calls{"BeginDraw(0)", "EndDraw(0)"}));

  BackEnd().calls.clear();
  EXPECT_TRUE(renderer_->BeginRenderTarget(texture, 4));
  EXPECT_TRUE(renderer_->IsDrawing());
  EXPECT_FALSE(renderer_->BeginRenderTarget(texture, 4));  // no nesting
  EXPECT_TRUE(renderer_->Begin2d());
  renderer_->End2d();
  renderer_->EndRenderTarget();
  EXPECT_FALSE(renderer_->IsDrawing());
  EXPECT_EQ(BackEnd().calls, (Calls{"BeginRenderTarget(texture,4)", "Begin2d()", "End2d()", "EndRenderTarget()"}));

  BackEnd().beginRenderTargetResult = false;
  EXPECT_FALSE(renderer_->BeginRenderTarget(texture, 0));
  EXPECT_FALSE(renderer_->IsDrawing());
}

TEST_F(RendererTest, RenderTargetWithoutATextureIsRefusedWithALogLine) {
  LogCapture log;
  EXPECT_FALSE(renderer_->BeginRenderTarget(nullptr, 0));
  EXPECT_FALSE(renderer_->IsDrawing());
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{"BeginRenderTarget called without a texture"}));
  EXPECT_TRUE(BackEnd().calls.empty());
}

TEST_F(RendererTest, ClipStackKeepsItsBottomEntry) {
  EXPECT_EQ(renderer_->GetClipRect(), TRect(0, 0, 0, 0));
  renderer_->PopClipRect();  // empty: nothing happens
  renderer_->PushClipRect(TRect(0, 0, 800, 600));
  renderer_->PushClipRect(TRect(900, 900, 950, 950));  // kept as given, not intersected
  EXPECT_EQ(renderer_->GetClipRect(), TRect(900, 900, 950, 950));
  renderer_->PopClipRect();
  EXPECT_EQ(renderer_->GetClipRect(), TRect(0, 0, 800, 600));
  renderer_->PopClipRect();  // one entry: stays, and the back end hears nothing
  EXPECT_EQ(renderer_->GetClipRect(), TRect(0, 0, 800, 600));
  EXPECT_EQ(renderer_->GetClipDepth(), 1u);
  EXPECT_EQ(BackEnd().calls,
            (Calls{"SetClipRect(0,0,800,600)", "SetClipRect(900,900,950,950)", "SetClipRect(0,0,800,600)"}));
}

TEST_F(RendererTest, FillWithoutTextureIsPlacedInTheViewportAndClippedToIt) {
  BackEnd().viewport = TRect(100, 50, 900, 650);
  auto texture = std::make_shared<TTexture>();
  renderer_->FillRect(TRect(-10, -10, 10, 10), TColor(1, 1, 1, 1), nullptr);
  renderer_->FillRect(TRect(700, 500, 900, 700), TColor(1, 1, 1, 1), nullptr);
  renderer_->FillRect(TRect(-10, -10, 10, 10), TColor(1, 1, 1, 1), texture);
  EXPECT_EQ(BackEnd().calls, (Calls{"FillRect(100,50,110,60,1.000000,none)", "FillRect(800,550,900,650,1.000000,none)",
                                    "FillRect(-10,-10,10,10,1.000000,texture)"}));
}

TEST_F(RendererTest, SimpleTextureIsNeverBound) {
  auto texture = std::make_shared<TTexture>();
  renderer_->SetTexture(texture);
  EXPECT_EQ(renderer_->GetTexture(), texture);
  renderer_->SetTexture(std::make_shared<TTexture>(true));
  EXPECT_EQ(renderer_->GetTexture(), nullptr);
  EXPECT_EQ(BackEnd().calls, (Calls{"SetTexture(texture)", "SetTexture(none)"}));
}

// States, options and the viewport belong to the back end; each call reaches its own
// counterpart with its value, inside a frame or not.
TEST_F(RendererTest, StatesOptionsAndViewportsReachTheBackEndUnchanged) {
  renderer_->SetBlendMode(2);
  renderer_->SetCullMode(3);
  renderer_->SetFilteringMode(1);
  renderer_->SetRendererOption("new_subtractive", "1");
  renderer_->SetRendererOption("texture_rectangle", "1");
  EXPECT_EQ(renderer_->GetRendererOption("texture_rectangle"), "1");
  renderer_->PushViewport(TRect(10, 20, 330, 260));
  renderer_->PopViewport();
  BackEnd().viewport = TRect(10, 20, 330, 260);
  EXPECT_EQ(renderer_->GetViewport(), TRect(10, 20, 330, 260));
  EXPECT_TRUE(renderer_->IsSquareTexturesOnly());
  EXPECT_EQ(BackEnd().calls,
            (Calls{"SetBlendMode(2)", "SetCullMode(3)", "SetFilteringMode(1)", "SetRendererOption(new_subtractive,1)",
                   "SetRendererOption(texture_rectangle,1)", "GetRendererOption(texture_rectangle)",
                   "PushViewport(10,20,330,260)", "PopViewport()"}));
}

TEST_F(RendererTest, Begin2dScopeEndsOnlyWhatItBegan) {
  {
    LogCapture log;
    TRenderer::Begin2dScope refused;
    EXPECT_FALSE(refused.Begin());  // outside a frame
  }
  renderer_->BeginDraw(false);
  {
    TRenderer::Begin2dScope scope;
    EXPECT_TRUE(scope.Begin());
    scope.End();
    scope.End();
  }  // and not again on destruction
  EXPECT_EQ(BackEnd().calls, (Calls{"BeginDraw(0)", "Begin2d()", "End2d()"}));
}

TEST_F(RendererTest, FramesPerSecondFirstChangesAtTheFifteenthFrame) {
  for (int frame = 1; frame <= 14; ++frame) {
    test_support::TestOs().AdvanceMs(10);
    renderer_->EndDraw(false);
    EXPECT_EQ(renderer_->GetFramesPerSecond(), 0.0f) << frame;
  }
  test_support::TestOs().AdvanceMs(10);
  renderer_->EndDraw(false);
  // Fifteen frames over the 140 ms since the first stamp.
  EXPECT_FLOAT_EQ(renderer_->GetFramesPerSecond(), 15000.0f / 140.0f);
}

TEST_F(RendererTest, FramesWithinOneMillisecondKeepTheLastFigure) {
  for (int frame = 0; frame < 30; ++frame) renderer_->EndDraw(false);
  EXPECT_EQ(renderer_->GetFramesPerSecond(), 0.0f);
}

TEST_F(RendererTest, ToggleStatisticsAnswersThePreviousState) {
  EXPECT_FALSE(renderer_->ToggleStatistics());
  EXPECT_TRUE(renderer_->IsStatisticsOn());
  EXPECT_TRUE(renderer_->ToggleStatistics());
  EXPECT_FALSE(renderer_->IsStatisticsOn());
}

class RecordingOverlayText : public TOverlayText {
 public:
  explicit RecordingOverlayText(std::vector<std::string>& log) : log_(log) {}
  void SetText(const str& markup) override { log_.push_back(std::string("SetText:") + markup.c_str()); }
  void Draw() override { log_.push_back("Draw"); }

 private:
  std::vector<std::string>& log_;
};

TEST_F(RendererTest, StatisticsOverlayDrawsItsPanelAndTextAtTheEndOfTheFrame) {
  std::vector<std::string> overlay;
  TRenderer::SetOverlayTextFactory([&] { return std::make_unique<RecordingOverlayText>(overlay); });
  TPlatform::SetConfig("current_sprite_count", "12");
  TPlatform::SetConfig("texture_ram_allocated", "2048");
  TPlatform::SetConfig("max_texture_ram_allocated", "5000");
  renderer_->ToggleStatistics();
  renderer_->BeginDraw(false);
  renderer_->EndDraw(true);
  TRenderer::SetOverlayTextFactory(nullptr);

  EXPECT_EQ(BackEnd().calls,
            (Calls{"BeginDraw(0)", "Begin2d()", "FillRect(0,0,300,64,0.000000,none)", "End2d()", "EndDraw(1)"}));
  EXPECT_EQ(overlay, (std::vector<std::string>{
                         "SetText:Fernhollow Version 4.0.16.3<br>0.000000 FPS<tab pos='150'>Sprites: 12<br>Mem: "
                         "0kB<tab pos='150'>TexMem: 2kB<br>MaxMem: 0kB<tab pos='150'>MaxTexMem: 4kB<br>",
                         "Draw"}));
}

}  // namespace

namespace {

// Who owns the renderer: an owner's renderer is the installed one while it lives and Destroy
// leaves it alone; without one, GetInstance makes one on demand that Destroy deletes.
TEST(RendererOwnershipTest, AnOwnedRendererIsTheInstalledOneWhileItLives) {
  test_support::ScopedRecordingBackEnd backEnd;
  ASSERT_FALSE(TRenderer::Exists());
  {
    auto owned = std::make_unique<TRenderer>();
    EXPECT_TRUE(TRenderer::Exists());
    EXPECT_EQ(TRenderer::GetInstance(), owned.get());
    TRenderer::Destroy();  // not the one it would delete
    EXPECT_EQ(TRenderer::GetInstance(), owned.get());
  }
  EXPECT_FALSE(TRenderer::Exists());

  TRenderer* onDemand = TRenderer::GetInstance();
  ASSERT_NE(onDemand, nullptr);
  EXPECT_TRUE(TRenderer::Exists());
  TRenderer::Destroy();
  EXPECT_FALSE(TRenderer::Exists());
}

}  // namespace
