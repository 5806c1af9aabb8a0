// Drawing the tree through the renderer: order, viewports and clipping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/render/renderer.h"
#include "core/ui/window.h"
#include "tests/core/render/recording_back_end.h"
#include "tests/core/ui/window_harness.h"

namespace {

using test_support::ScopedRecordingBackEnd;
using ui_test::Own;
using ui_test::FakeModal;
using ui_test::Place;
using ui_test::RecordingWindow;
using Log = std::vector<std::string>;

class WindowDrawTest : public testing::Test {
 protected:
  void SetUp() override {
    renderer_ = TRenderer::GetInstance();
    renderer_->PushClipRect(TRect(0, 0, 800, 600));  // what the display setup leaves
    backEnd_->calls.clear();
    Place(root_, 0, 0, 800, 600);
  }
  void TearDown() override { TRenderer::Destroy(); }

  RecordingWindow* AddTo(TWindow* parent, const char* name, int left, int top, int width, int height) {
    auto* window = new RecordingWindow(&log_, name);
    Place(*window, left, top, width, height);
    parent->AddChild(Own(window), false);
    return window;
  }

  // The renderer calls, without the drawing of the windows themselves.
  const std::vector<std::string>& Calls() { return backEnd_->calls; }

  ScopedRecordingBackEnd backEnd_;
  TRenderer* renderer_ = nullptr;
  Log log_;
  RecordingWindow root_{&log_, "root"};
};

TEST_F(WindowDrawTest, ChildrenDrawOldestFirstBetweenTheirParentsDrawAndPostDraw) {
  RecordingWindow* older = AddTo(&root_, "older", 10, 10, 100, 100);
  AddTo(&root_, "newer", 50, 50, 100, 100);
  AddTo(older, "inner", 5, 5, 10, 10);
  EXPECT_TRUE(root_.DrawTree());
  EXPECT_EQ(log_, (Log{"root.Draw()", "older.Draw()", "inner.Draw()", "inner.PostDraw()", "older.PostDraw()",
                       "newer.Draw()", "newer.PostDraw()", "root.PostDraw()"}));
}

TEST_F(WindowDrawTest, EachWindowPushesItsScreenRectAsViewportAndItsVisiblePartAsClip) {
  RecordingWindow* child = AddTo(&root_, "child", 750, 580, 100, 100);  // hangs over the corner
  AddTo(child, "inner", 10, 10, 20, 20);
  root_.DrawTree();
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "PushViewport(0,0,800,600)", "SetClipRect(0,0,800,600)",
                         "PushViewport(750,580,850,680)", "SetClipRect(750,580,800,600)",
                         "PushViewport(760,590,780,610)", "SetClipRect(760,590,780,600)",
                         "PopViewport()", "SetClipRect(750,580,800,600)",
                         "PopViewport()", "SetClipRect(0,0,800,600)",
                         "PopViewport()", "SetClipRect(0,0,800,600)",
                     }));
  EXPECT_EQ(renderer_->GetClipDepth(), 1u) << "every push is popped";
}

TEST_F(WindowDrawTest, AWindowOutsideTheClipDrawsNothingOfItsSubtree) {
  RecordingWindow* away = AddTo(&root_, "away", 900, 0, 50, 50);
  AddTo(away, "inner", 0, 0, 10, 10);
  AddTo(&root_, "empty", 10, 10, 0, 10);
  EXPECT_TRUE(away->DrawTree()) << "out of sight is not invisible";
  EXPECT_TRUE(log_.empty());
  root_.DrawTree();
  EXPECT_EQ(log_, (Log{"root.Draw()", "root.PostDraw()"}));
}

TEST_F(WindowDrawTest, InvisibleWindowsAndModalChildrenAreSkipped) {
  RecordingWindow* hidden = AddTo(&root_, "hidden", 0, 0, 10, 10);
  hidden->SetFlags(0);
  auto* modal = new FakeModal(&log_, "modal");
  Place(*modal, 0, 0, 100, 100);
  root_.AddChild(Own(modal), false);
  EXPECT_FALSE(hidden->DrawTree());
  root_.DrawTree();
  EXPECT_EQ(log_, (Log{"root.Draw()", "root.PostDraw()"})) << "the window manager draws modal windows";
  log_.clear();
  modal->DrawTree();
  EXPECT_EQ(log_, (Log{"modal.Draw()"}));
}

TEST_F(WindowDrawTest, AWindowWhoseScreenRectEndsAtZeroPushesNoViewport) {
  TWindow leftOfScreen;
  Place(leftOfScreen, -50, 0, 50, 50);
  renderer_->PushClipRect(TRect(-100, 0, 800, 600));
  backEnd_->calls.clear();
  leftOfScreen.DrawTree();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SetClipRect(-50,0,0,50)", "SetClipRect(-100,0,800,600)"}));
}

}  // namespace
