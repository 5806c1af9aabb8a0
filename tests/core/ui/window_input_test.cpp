// One input event through the tree: handlers, focus roots, bubbling to older siblings and
// parents, press-any-key messages, and changes to the tree during an event.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/event.h"
#include "core/app/platform.h"
#include "core/ui/window.h"
#include "tests/core/ui/window_harness.h"

namespace {

using ui_test::Own;
using ui_test::FakeModal;
using ui_test::FakeServices;
using ui_test::MakeEvent;
using ui_test::Place;
using ui_test::RecordingWindow;
using Log = std::vector<std::string>;

class WindowInputTest : public testing::Test {
 protected:
  void SetUp() override {
    Place(modal_, 0, 0, 800, 600);
    panel_ = new RecordingWindow(&log_, "panel");
    Place(*panel_, 100, 100, 300, 300);
    modal_.AddChild(Own(panel_), false);
  }
  RecordingWindow* AddTo(TWindow* parent, const char* name, int left, int top, int width, int height) {
    auto* window = new RecordingWindow(&log_, name);
    Place(*window, left, top, width, height);
    parent->AddChild(Own(window), false);
    return window;
  }

  FakeServices services_;
  Log log_;
  FakeModal modal_{&log_, "modal"};
  RecordingWindow* panel_ = nullptr;
};

TEST_F(WindowInputTest, EachEventTypeReachesItsHandlerWithTheByteOfTheKey) {
  panel_->handles = true;
  struct Case {
    TEvent event;
    const char* call;
  } cases[] = {
      {MakeEvent(kEventLeftDown, 1, 2), "panel.OnMouseDown(1,2)"},
      {MakeEvent(kEventOtherButton, 3, 4, kButtonRightDown), "panel.OnMouseButton(3,4,1)"},
      {MakeEvent(kEventLeftUp, 5, 6), "panel.OnMouseUp(5,6)"},
      {MakeEvent(kEventMouseMove, 7, 8), "panel.OnMouseMove(7,8)"},
      {MakeEvent(kEventMouseHover, 9, 10), "panel.OnHover(9,10)"},
      {MakeEvent(kEventKeyDown, 0, 0, 'A', kModShift), "panel.OnKeyDown(65,1)"},
      {MakeEvent(kEventKeyDown, 0, 0, kKeyLeft, 0), "panel.OnKeyDown(-126,0)"},
      {MakeEvent(kEventKeyUp, 0, 0, 0x141), "panel.OnKeyUp(65)"},
      {MakeEvent(kEventChar, 0, 0, 13), "panel.OnChar(13)"},
      {MakeEvent(kEventUnicodeChar, 0, 0, 0xE9), "panel.OnText(\xC3\xA9)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    log_.clear();
    EXPECT_TRUE(panel_->DispatchEvent(c.event, true));
    EXPECT_EQ(log_, (Log{c.call}));
  }
  log_.clear();
  EXPECT_FALSE(panel_->DispatchEvent(MakeEvent(kEventRedraw, 0, 0), true));
  EXPECT_TRUE(log_.empty());
}

TEST_F(WindowInputTest, UnicodeTextFallsBackToOnCharOnlyForOneByte) {
  panel_->handles = false;
  panel_->DispatchEvent(MakeEvent(kEventUnicodeChar, 0, 0, 'x'), true);
  EXPECT_EQ(log_, (Log{"panel.OnText(x)", "panel.OnChar(120)"}));
  log_.clear();
  panel_->DispatchEvent(MakeEvent(kEventUnicodeChar, 0, 0, 0x20AC), true);
  EXPECT_EQ(log_, (Log{"panel.OnText(\xE2\x82\xAC)"}));
}

TEST_F(WindowInputTest, UnhandledMouseEventsClimbToTheParentInItsCoordinates) {
  RecordingWindow* button = AddTo(panel_, "button", 10, 20, 50, 50);
  EXPECT_FALSE(button->DispatchEvent(MakeEvent(kEventMouseMove, 5, 5), true));
  EXPECT_EQ(log_, (Log{"button.OnMouseMove(5,5)", "panel.OnMouseMove(15,25)"}));
}

TEST_F(WindowInputTest, AnUnhandledEventGoesToAnOlderOverlappingSiblingBeforeTheParent) {
  RecordingWindow* below = AddTo(panel_, "below", 0, 0, 200, 200);
  RecordingWindow* inner = AddTo(below, "inner", 50, 50, 20, 20);
  RecordingWindow* above = AddTo(panel_, "above", 40, 40, 100, 100);
  inner->handles = true;
  // (20, 20) in `above` is (60, 60) in the panel, (10, 10) inside `inner`.
  EXPECT_TRUE(above->DispatchEvent(MakeEvent(kEventLeftUp, 20, 20), true));
  EXPECT_EQ(log_, (Log{"above.OnMouseUp(20,20)", "inner.OnMouseUp(10,10)"}));

  log_.clear();
  inner->handles = false;
  above->DispatchEvent(MakeEvent(kEventLeftUp, 20, 20), true);
  EXPECT_EQ(log_, (Log{"above.OnMouseUp(20,20)", "inner.OnMouseUp(10,10)", "below.OnMouseUp(60,60)",
                       "panel.OnMouseUp(60,60)"}));
}

TEST_F(WindowInputTest, KeysBubbleWithTheirPointUnchanged) {
  RecordingWindow* child = AddTo(panel_, "child", 10, 10, 20, 20);
  child->DispatchEvent(MakeEvent(kEventKeyDown, 0, 0, 'Q'), true);
  EXPECT_EQ(log_, (Log{"child.OnKeyDown(81,0)", "panel.OnKeyDown(81,0)"}));
}

TEST_F(WindowInputTest, ALeftPressGivesTheFocusToTheNearestFocusRootEvenWhenHandled) {
  RecordingWindow* button = AddTo(panel_, "button", 0, 0, 10, 10);
  button->handles = true;
  EXPECT_TRUE(button->DispatchEvent(MakeEvent(kEventLeftDown, 1, 1), false));
  EXPECT_EQ(services_.focus, &modal_);

  services_.focus = nullptr;
  panel_->SetFlagBits(kWindowFocusRoot, true);
  button->DispatchEvent(MakeEvent(kEventLeftDown, 1, 1), false);
  EXPECT_EQ(services_.focus, panel_);
  EXPECT_EQ(log_.back(), "panel.OnFocus(null)");

  services_.focus = nullptr;
  button->DispatchEvent(MakeEvent(kEventLeftDown, 1, 1), true);
  EXPECT_EQ(services_.focus, nullptr) << "the focus was taken earlier in this dispatch";
  button->DispatchEvent(MakeEvent(kEventLeftUp, 1, 1), false);
  EXPECT_EQ(services_.focus, nullptr) << "only a press moves the focus";
}

TEST_F(WindowInputTest, TheFocusIsTakenOnceWhileThePressBubbles) {
  panel_->SetFlagBits(kWindowFocusRoot, true);
  RecordingWindow* child = AddTo(panel_, "child", 0, 0, 10, 10);
  child->DispatchEvent(MakeEvent(kEventLeftDown, 1, 1), false);
  int focusCalls = 0;
  for (const auto& line : log_) focusCalls += line.find("OnFocus") != std::string::npos;
  EXPECT_EQ(focusCalls, 1);
}

TEST_F(WindowInputTest, TheModalRootPostsPressAnyKeyForAnUnhandledReleaseOrKey) {
  struct Case {
    const char* name;
    const char* overlayMouse;
    TEvent event;
    std::vector<std::string> posted;
  } cases[] = {
      {"release", "0", MakeEvent(kEventLeftUp, 5, 5), {"4:mouse:up"}},
      {"key", "0", MakeEvent(kEventKeyDown, 0, 0, 'K'), {"4:raw:K"}},
      {"key code keeps its low byte", "", MakeEvent(kEventKeyDown, 0, 0, 0x100 + 'z'), {"4:raw:z"}},
      {"press", "0", MakeEvent(kEventLeftDown, 5, 5), {}},
      {"character", "0", MakeEvent(kEventChar, 0, 0, 'c'), {}},
      {"release with overlay mouse", "1", MakeEvent(kEventLeftUp, 5, 5), {}},
      {"key with overlay mouse", "1", MakeEvent(kEventKeyDown, 0, 0, 'K'), {}},
  };
  RecordingWindow* leaf = AddTo(panel_, "leaf", 0, 0, 10, 10);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPlatform::SetConfig(str("overlaymouse"), str(c.overlayMouse));
    services_.posted.clear();
    EXPECT_FALSE(leaf->DispatchEvent(c.event, true));
    EXPECT_EQ(services_.PostedTexts(), c.posted);
  }
}

TEST_F(WindowInputTest, AHandledReleasePostsNothing) {
  panel_->handles = true;
  panel_->DispatchEvent(MakeEvent(kEventLeftUp, 5, 5), true);
  EXPECT_TRUE(services_.posted.empty());
}

TEST_F(WindowInputTest, AWindowWithoutParentEndsTheBubbling) {
  RecordingWindow loose(&log_, "loose");
  EXPECT_FALSE(loose.DispatchEvent(MakeEvent(kEventLeftUp, 1, 1), true));
  EXPECT_EQ(log_, (Log{"loose.OnMouseUp(1,1)"}));
}

TEST_F(WindowInputTest, AWindowMayTakeItselfOutOfTheTreeDuringItsOwnEvent) {
  RecordingWindow* child = AddTo(panel_, "child", 0, 0, 10, 10);
  bool deleted = false;
  child->deleted = &deleted;
  child->onMouseUp = [this](RecordingWindow& self) {
    services_.AddToDeleteList(self.GetParent()->RemoveChild(&self));
  };
  EXPECT_FALSE(child->DispatchEvent(MakeEvent(kEventLeftUp, 1, 1), true));
  EXPECT_FALSE(deleted) << "deleted later, by the window manager";
  EXPECT_TRUE(panel_->GetChildren().empty());
  EXPECT_EQ(log_, (Log{"child.OnMouseUp(1,1)"})) << "a removed window bubbles no further";
}

TEST_F(WindowInputTest, AHandlerMayRemoveTheOlderSiblingTheEventWouldBubbleTo) {
  RecordingWindow* older = AddTo(panel_, "older", 0, 0, 50, 50);
  RecordingWindow* newer = AddTo(panel_, "newer", 0, 0, 50, 50);
  newer->onMouseUp = [this, older](RecordingWindow&) {
    services_.AddToDeleteList(panel_->RemoveChild(older));
  };
  newer->DispatchEvent(MakeEvent(kEventLeftUp, 1, 1), true);
  EXPECT_EQ(log_, (Log{"newer.OnMouseUp(1,1)", "panel.OnMouseUp(1,1)"}));
}

}  // namespace
